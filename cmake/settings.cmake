# Build settings of the game. Each is a cache variable with the project's default and reaches the
# code as an inline constexpr value in config/build_settings.h; none is ever printed or logged.
set(ZUNO_SETTINGS_LINES "")

# zuno_setting(NAME DEFAULT DOC): declares one text setting named NAME in the code.
macro(zuno_setting name default doc)
  set(ZUNO_SETTING_${name} "${default}" CACHE STRING "${doc}")
  string(APPEND ZUNO_SETTINGS_LINES
         "inline constexpr const char* ${name} = R\"zs(${ZUNO_SETTING_${name}})zs\";\n")
endmacro()

file(GLOB ZUNO_SETTING_FILES CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/cmake/settings/*.cmake")
list(SORT ZUNO_SETTING_FILES)
foreach(f ${ZUNO_SETTING_FILES})
  include(${f})
endforeach()

configure_file("${CMAKE_SOURCE_DIR}/cmake/build_settings.h.in"
               "${CMAKE_BINARY_DIR}/generated/config/build_settings.h" @ONLY)
