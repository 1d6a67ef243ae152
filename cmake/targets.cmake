# vk_sources(<target> SOURCES ... [WINDOWS ...] [POSIX ...] [LINKS ...])
# Gives a target its sources, of which WINDOWS and POSIX count only on their own platform.
function(vk_sources target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SOURCES;WINDOWS;POSIX;LINKS")
  if(WIN32)
    target_sources(${target} PRIVATE ${arg_SOURCES} ${arg_WINDOWS})
  else()
    target_sources(${target} PRIVATE ${arg_SOURCES} ${arg_POSIX})
  endif()
  target_link_libraries(${target} PUBLIC ${arg_LINKS})
endfunction()

# vk_library(<name> <arguments of vk_sources>)
# One layer of the system: a static library that shares the precompiled platform header.
function(vk_library name)
  add_library(${name} STATIC)
  vk_sources(${name} ${ARGN})
  target_precompile_headers(${name} REUSE_FROM vk_platform)
endfunction()
