# Third-party libraries: zlib, libjpeg and libdeflate, from the system
# natively and cross-built from Debian's sources by scripts/setup.sh for
# Win32.
if(WIN32)
  add_library(varnel_jpeg STATIC IMPORTED GLOBAL)
  set_target_properties(varnel_jpeg PROPERTIES
    IMPORTED_LOCATION "${VARNEL_JPEG_PREFIX}/lib/libjpeg.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VARNEL_JPEG_PREFIX}/include")
  add_library(varnel_zlib STATIC IMPORTED GLOBAL)
  set_target_properties(varnel_zlib PROPERTIES
    IMPORTED_LOCATION "${VARNEL_ZLIB_PREFIX}/lib/libz.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VARNEL_ZLIB_PREFIX}/include")
  add_library(varnel_deflate STATIC IMPORTED GLOBAL)
  set_target_properties(varnel_deflate PROPERTIES
    IMPORTED_LOCATION "${VARNEL_DEFLATE_PREFIX}/lib/libdeflate.a"
    INTERFACE_INCLUDE_DIRECTORIES "${VARNEL_DEFLATE_PREFIX}/include")
else()
  find_package(ZLIB REQUIRED)
  find_package(JPEG REQUIRED)
  add_library(varnel_jpeg INTERFACE)
  target_link_libraries(varnel_jpeg INTERFACE JPEG::JPEG)
  add_library(varnel_zlib INTERFACE)
  target_link_libraries(varnel_zlib INTERFACE ZLIB::ZLIB)
  find_library(VARNEL_DEFLATE_LIBRARY NAMES libdeflate.a deflate REQUIRED)
  find_path(VARNEL_DEFLATE_INCLUDE libdeflate.h REQUIRED)
  add_library(varnel_deflate STATIC IMPORTED GLOBAL)
  set_target_properties(varnel_deflate PROPERTIES
    IMPORTED_LOCATION "${VARNEL_DEFLATE_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${VARNEL_DEFLATE_INCLUDE}")
endif()
