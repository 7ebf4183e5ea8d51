# The application manifest of mipa.exe (Windows 10 and 11, long paths, the
# legacy ANSI code page), embedded as its resource 1.
enable_language(RC)
set(MIPA_MANIFEST ${PROJECT_BINARY_DIR}/mipa.exe.manifest)
configure_file(${PROJECT_SOURCE_DIR}/cmake/mipa.exe.manifest.in ${MIPA_MANIFEST} @ONLY)
file(WRITE ${PROJECT_BINARY_DIR}/mipa-manifest.rc
    "1 24 \"${MIPA_MANIFEST}\"\n") # CREATEPROCESS_MANIFEST_RESOURCE_ID, RT_MANIFEST
set_source_files_properties(${PROJECT_BINARY_DIR}/mipa-manifest.rc PROPERTIES
    OBJECT_DEPENDS ${MIPA_MANIFEST})
target_sources(mipa PRIVATE ${PROJECT_BINARY_DIR}/mipa-manifest.rc)
