# The libraries quarvmake and quarvdec are built from object libraries: dsp
# (kernels), format (what a .qvx file is) and each side's own code. Every
# object library that ends up in a shipped library is compiled the same way.
function(quarv_library_objects target)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/include ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE quarv_warnings)
  set_target_properties(${target} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  if(WIN32 AND CMAKE_SIZEOF_VOID_P EQUAL 4)
    # 32-bit callers built by other compilers may keep the stack only 4-byte
    # aligned when they call an export, and Windows starts threads so: every
    # function that needs more realigns its own frame
    # (scripts/check-dll-stack-alignment.sh holds the DLL to it).
    target_compile_options(${target} PRIVATE -mincoming-stack-boundary=2)
  endif()
endfunction()
