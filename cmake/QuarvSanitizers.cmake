# -DQUARV_SANITIZE=address,undefined or -DQUARV_SANITIZE=thread
if(QUARV_SANITIZE)
  set(_san "-fsanitize=${QUARV_SANITIZE}" -fno-omit-frame-pointer)
  if(QUARV_SANITIZE MATCHES "undefined")
    list(APPEND _san -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san})
  add_link_options(${_san})
endif()
