# cmake -DFILE=StubInst.exe -DPATHS="dir;dir..." -P CheckReproducibleStub.cmake
# Fails when the stub carries what makes two builds of the same sources
# differ: the link time in its PE header, or a folder it was built from.
include(${CMAKE_CURRENT_LIST_DIR}/BinaryFile.cmake)
read_hex("${FILE}" content)
pe_header_offset("${content}" "${FILE}" pe)
# The file header's TimeDateStamp follows the signature (4 bytes), Machine
# and NumberOfSections (4 bytes).
math(EXPR stamp_at "${pe} + 8")
read_le("${content}" ${stamp_at} 4 stamp)
if(NOT stamp EQUAL 0)
  message(FATAL_ERROR "${FILE} carries its link time (TimeDateStamp ${stamp})")
endif()
foreach(path IN LISTS PATHS)
  contains_text("${content}" "${path}" found)
  if(found)
    message(FATAL_ERROR "${FILE} names the folder ${path}")
  endif()
endforeach()
message(STATUS "${FILE}: no link time, no build folder")
