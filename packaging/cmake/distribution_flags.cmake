# The distribution's own build flags, as its packages are built: the
# hardening of dpkg-buildflags (stack protector, _FORTIFY_SOURCE=2, relro and
# bind-now) and -g, which the package splits into the -dbgsym package. The
# file-prefix map dpkg-buildflags adds keeps the source tree's path out of
# the binary and its debug information.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
function(addonshelf_distribution_flag variable flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
      ${DPKG_BUILDFLAGS} --get ${flag}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE value OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  # The build type chooses the optimisation level.
  string(REGEX REPLACE "(^| )-O[0-9s]( |$)" " " value "${value}")
  separate_arguments(value UNIX_COMMAND "${value}")
  set(${variable} ${value} PARENT_SCOPE)
endfunction()

addonshelf_distribution_flag(ADDONSHELF_DISTRIBUTION_CPPFLAGS CPPFLAGS)
addonshelf_distribution_flag(ADDONSHELF_DISTRIBUTION_CXXFLAGS CXXFLAGS)
addonshelf_distribution_flag(ADDONSHELF_DISTRIBUTION_LDFLAGS LDFLAGS)
add_compile_options(${ADDONSHELF_DISTRIBUTION_CPPFLAGS} ${ADDONSHELF_DISTRIBUTION_CXXFLAGS})
add_link_options(${ADDONSHELF_DISTRIBUTION_LDFLAGS})
