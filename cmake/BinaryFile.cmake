# Reading a built program's bytes in the checks run as tests: the file as hex
# digits, numbers from its header, and byte strings within it.

# The file's bytes as hex digits, two per byte.
function(read_hex file out)
  file(READ "${file}" content HEX)
  set(${out} "${content}" PARENT_SCOPE)
endfunction()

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

# Where the PE signature lies (the DOS header's e_lfanew); fails when it is
# not there.
function(pe_header_offset hex file out)
  read_le("${hex}" 60 4 pe)
  math(EXPR signature_at "${pe} * 2")
  string(SUBSTRING "${hex}" ${signature_at} 8 signature)
  if(NOT signature STREQUAL "50450000")
    message(FATAL_ERROR "${file}: no PE signature at ${pe}")
  endif()
  set(${out} ${pe} PARENT_SCOPE)
endfunction()

# Whether the text occurs in the bytes anywhere, from any byte on.
function(contains_text hex text out)
  # One blank after every byte, so a match can only start on a byte boundary.
  string(REGEX REPLACE "(..)" "\\1 " spaced "${hex}")
  string(HEX "${text}" text_hex)
  string(REGEX REPLACE "(..)" "\\1 " text_hex "${text_hex}")
  string(FIND " ${spaced}" " ${text_hex}" at)
  if(at EQUAL -1)
    set(${out} FALSE PARENT_SCOPE)
  else()
    set(${out} TRUE PARENT_SCOPE)
  endif()
endfunction()
