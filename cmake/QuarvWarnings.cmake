# Warnings are on for every target of the project and must stay clean.
add_library(quarv_warnings INTERFACE)
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  target_compile_options(quarv_warnings INTERFACE
    -Wall -Wextra -Wshadow -Wformat=2 -Wundef -Wno-unused-parameter
    $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor -Wold-style-cast>)
endif()
if(QUARV_WERROR)
  target_compile_options(quarv_warnings INTERFACE -Werror)
endif()
