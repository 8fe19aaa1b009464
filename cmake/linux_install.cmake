# What a Linux install holds (the Debian package is made from it, scripts/deb): the command
# line and the simulator with a manual page each, the Wireshark dissector where Wireshark
# looks for Lua plugins, the documents, and the host firewalls' own definitions of the
# adapters' replies (UDP 13579), which enable nothing by being there: a ufw application
# profile and a firewalld service.
include(GNUInstallDirs)

# The manual pages are made from the programs' own --help, so that they never disagree with it.
find_program(DUNMERE_HELP2MAN help2man)
if(NOT DUNMERE_HELP2MAN)
  message(WARNING "help2man is missing (scripts/setup installs it): no manual pages")
endif()

# Installs a program and, where help2man is at hand, its manual page: the --help text with the
# sections of TARGET.h2m beside the program's sources.
function(dunmere_install_program target summary)
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(NOT DUNMERE_HELP2MAN)
    return()
  endif()
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.1)
  set(sections ${CMAKE_CURRENT_SOURCE_DIR}/${target}.h2m)
  add_custom_command(OUTPUT ${page}
    COMMAND ${DUNMERE_HELP2MAN} --no-info --version-string=${DUNMERE_VERSION} --name=${summary}
            --include=${sections} --output=${page} $<TARGET_FILE:${target}>
    DEPENDS ${target} ${sections}
    VERBATIM)
  add_custom_target(${target}_manual ALL DEPENDS ${page})
  install(FILES ${page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

install(FILES ${PROJECT_SOURCE_DIR}/tools/dunmere.lua
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/wireshark/plugins)
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/docs/protocol.md
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/dunmere)
# ufw reads its profiles only from /etc; firewalld its packaged services from /usr/lib.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/ufw-dunmere
        DESTINATION ${CMAKE_INSTALL_FULL_SYSCONFDIR}/ufw/applications.d RENAME dunmere)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/linux/firewalld-dunmere.xml
        DESTINATION ${CMAKE_INSTALL_PREFIX}/lib/firewalld/services RENAME dunmere.xml)
