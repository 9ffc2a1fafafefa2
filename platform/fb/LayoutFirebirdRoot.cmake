# cmake -DROOT=<program folder>/firebird -DSYSTEM_ROOT=<system root> -DCONF=<firebird.conf>
#       -P LayoutFirebirdRoot.cmake
# Lays out the private Firebird root: our firebird.conf, links to the system's
# files, and a real intl folder (the engine finds a character-set module by
# its real path under the root, so the module is copied there).
# Never writes through a link: an old link in place of a file or folder of
# ours is removed first, so nothing of the system's root is ever touched.
file(MAKE_DIRECTORY ${ROOT})
foreach(_p ${ROOT}/intl ${ROOT}/firebird.conf ${ROOT}/intl/libfbintl.so)
  if(IS_SYMLINK ${_p})
    file(REMOVE ${_p})
  endif()
endforeach()
file(MAKE_DIRECTORY ${ROOT}/intl)
file(COPY_FILE ${CONF} ${ROOT}/firebird.conf ONLY_IF_DIFFERENT)
if(EXISTS ${SYSTEM_ROOT}/intl/libfbintl.so)
  file(COPY_FILE ${SYSTEM_ROOT}/intl/libfbintl.so ${ROOT}/intl/libfbintl.so ONLY_IF_DIFFERENT)
endif()
foreach(_l plugins UDF firebird.msg plugins.conf intl/fbintl.conf)
  if(EXISTS ${SYSTEM_ROOT}/${_l})
    if(IS_SYMLINK ${ROOT}/${_l} OR EXISTS ${ROOT}/${_l})
      file(REMOVE ${ROOT}/${_l})
    endif()
    file(CREATE_LINK ${SYSTEM_ROOT}/${_l} ${ROOT}/${_l} SYMBOLIC)
  endif()
endforeach()
