# cmake -DFILE=StubInst.exe -P CheckNoMarker.cmake
# Fails when the file contains either whole package marker.
file(READ "${FILE}" content HEX)
# One blank after every byte, so a match can only start on a byte boundary.
string(REGEX REPLACE "(..)" "\\1 " content "${content}")
foreach(marker "d>a>t>a>s>t>a>r>t" "d>a>t>a>e>n>d")
  string(HEX "${marker}" marker_hex)
  string(REGEX REPLACE "(..)" "\\1 " marker_hex "${marker_hex}")
  string(FIND " ${content}" " ${marker_hex}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${FILE} contains the marker ${marker}")
  endif()
endforeach()
message(STATUS "${FILE}: no whole marker")
