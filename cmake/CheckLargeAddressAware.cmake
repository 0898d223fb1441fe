# cmake -DFILE=StubInst.exe -P CheckLargeAddressAware.cmake
# Fails unless the program's PE header marks it large-address-aware: without
# the mark a 32-bit process gets 2 GiB of address space, with it 4 GiB under
# 64-bit Windows and Wine, room the stub's buffers and the system need beside
# an installer of gigabytes.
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

file(READ "${FILE}" header LIMIT 4096 HEX)
read_le("${header}" 60 4 pe)  # e_lfanew: where the PE signature lies
math(EXPR signature_at "${pe} * 2")
string(SUBSTRING "${header}" ${signature_at} 8 signature)
if(NOT signature STREQUAL "50450000")
  message(FATAL_ERROR "${FILE}: no PE signature at ${pe}")
endif()
# The file header's Characteristics follow the signature (4 bytes) and
# Machine, NumberOfSections, TimeDateStamp, PointerToSymbolTable,
# NumberOfSymbols and SizeOfOptionalHeader (18 bytes).
math(EXPR characteristics_at "${pe} + 22")
read_le("${header}" ${characteristics_at} 2 characteristics)
math(EXPR aware "${characteristics} & 0x20")  # IMAGE_FILE_LARGE_ADDRESS_AWARE
if(aware EQUAL 0)
  message(FATAL_ERROR "${FILE} is not large-address-aware (characteristics ${characteristics})")
endif()
message(STATUS "${FILE}: large-address-aware")
