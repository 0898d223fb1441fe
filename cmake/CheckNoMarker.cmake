# cmake -DFILE=StubInst.exe -P CheckNoMarker.cmake
# Fails when the file contains either whole package marker.
include(${CMAKE_CURRENT_LIST_DIR}/BinaryFile.cmake)
read_hex("${FILE}" content)
foreach(marker "d>a>t>a>s>t>a>r>t" "d>a>t>a>e>n>d")
  contains_text("${content}" "${marker}" found)
  if(found)
    message(FATAL_ERROR "${FILE} contains the marker ${marker}")
  endif()
endforeach()
message(STATUS "${FILE}: no whole marker")
