# cmake -DFILE=StubInst.exe -DLIMIT=BYTES -P CheckFileSize.cmake
# Fails when the file is larger than LIMIT bytes.
file(SIZE "${FILE}" size)
if(size GREATER LIMIT)
  message(FATAL_ERROR "${FILE} has ${size} bytes, more than its ${LIMIT}")
endif()
message(STATUS "${FILE}: ${size} bytes, within ${LIMIT}")
