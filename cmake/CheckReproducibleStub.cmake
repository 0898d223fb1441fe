# cmake -DFILE=StubInst.exe -DPATHS="dir;dir..." -P CheckReproducibleStub.cmake
# Fails when the stub carries what makes two builds of the same sources
# differ: the link time in its PE header, or a folder it was built from.
function(read_le hex offset length out)  # little-endian number of LENGTH bytes at OFFSET
  set(value 0)
  math(EXPR last "${length} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${hex}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()

file(READ "${FILE}" content HEX)
read_le("${content}" 60 4 pe)  # e_lfanew: where the PE signature lies
math(EXPR signature_at "${pe} * 2")
string(SUBSTRING "${content}" ${signature_at} 8 signature)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${FILE}: no PE signature at ${pe}")
endif()
# The file header's TimeDateStamp follows the signature (4 bytes), Machine
# and NumberOfSections (4 bytes).
math(EXPR stamp_at "${pe} + 8")
read_le("${content}" ${stamp_at} 4 stamp)
if(NOT stamp EQUAL 0)
  message(FATAL_ERROR "${FILE} carries its link time (TimeDateStamp ${stamp})")
endif()

# One blank after every byte, so a match can only start on a byte boundary.
string(REGEX REPLACE "(..)" "\\1 " content "${content}")
foreach(path IN LISTS PATHS)
  string(HEX "${path}" path_hex)
  string(REGEX REPLACE "(..)" "\\1 " path_hex "${path_hex}")
  string(FIND " ${content}" " ${path_hex}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "${FILE} names the folder ${path}")
  endif()
endforeach()
message(STATUS "${FILE}: no link time, no build folder")
