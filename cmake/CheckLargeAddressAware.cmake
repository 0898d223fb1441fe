# cmake -DFILE=StubInst.exe -P CheckLargeAddressAware.cmake
# Fails unless the program's PE header marks it large-address-aware: without
# the mark a 32-bit process gets 2 GiB of address space, with it 4 GiB under
# 64-bit Windows and Wine, room the stub's buffers and the system need beside
# an installer of gigabytes.
include(${CMAKE_CURRENT_LIST_DIR}/BinaryFile.cmake)
file(READ "${FILE}" header LIMIT 4096 HEX)
pe_header_offset("${header}" "${FILE}" pe)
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
