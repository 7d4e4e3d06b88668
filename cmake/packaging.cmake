# The Debian package of an add-on for the QUIVANEL suite: the program in /opt/quivanel, its
# configuration in /etc/opt/quivanel (examples there; the live QUIVANEL.INI is written by the
# suite's Ordivex tool, CONEXAO.INI by the installer, with the account's password), a desktop entry
# and an icon for the menu, and the package's copyright and changelog. Every destination lies
# under the install prefix, which is the root unless given: `cmake --install` lays out the same
# tree as the package, `--prefix` puts it elsewhere.
set(QUIVANEL_PACKAGE_NAME quivanel-fornecedores)
if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT)
  set(CMAKE_INSTALL_PREFIX / CACHE PATH "Install prefix" FORCE)
endif()
set(QUIVANEL_INSTALL_PROGRAM_DIR opt/quivanel/fornecedores)
set(QUIVANEL_INSTALL_CONFIG_DIR etc/opt/quivanel/fornecedores)  # os::kSystemConfigurationFolder
set(QUIVANEL_INSTALL_DOC_DIR usr/share/doc/${QUIVANEL_PACKAGE_NAME})

install(TARGETS quivanel-fornecedores RUNTIME DESTINATION ${QUIVANEL_INSTALL_PROGRAM_DIR})
# Without the compilers' version notes (.comment), which nothing reads at run time; after the
# strip that `cmake --install --strip` and the package do.
install(CODE "execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${QUIVANEL_INSTALL_PROGRAM_DIR}/quivanel-fornecedores\"
  COMMAND_ERROR_IS_FATAL ANY)")
# What support runs, once, to add the register's own tables to the suite database (the history).
install(FILES ${PROJECT_SOURCE_DIR}/db/historico.sql DESTINATION ${QUIVANEL_INSTALL_PROGRAM_DIR}/db)
install(FILES ${PROJECT_SOURCE_DIR}/db/demo-QUIVANEL.INI DESTINATION ${QUIVANEL_INSTALL_CONFIG_DIR}
        RENAME QUIVANEL.INI.exemplo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/CONEXAO.INI DESTINATION ${QUIVANEL_INSTALL_CONFIG_DIR}
        RENAME CONEXAO.INI.exemplo)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quivanel-fornecedores.desktop DESTINATION usr/share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quivanel-fornecedores.svg DESTINATION usr/share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/copyright DESTINATION ${QUIVANEL_INSTALL_DOC_DIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/debian/lintian-overrides DESTINATION usr/share/lintian/overrides
        RENAME ${QUIVANEL_PACKAGE_NAME})

# Debian's changelog goes compressed, without a time stamp, so that the package builds the same twice.
set(QUIVANEL_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.Debian.gz)
add_custom_command(OUTPUT ${QUIVANEL_CHANGELOG}
                   COMMAND gzip -9nc ${PROJECT_SOURCE_DIR}/packaging/debian/changelog > ${QUIVANEL_CHANGELOG}
                   DEPENDS ${PROJECT_SOURCE_DIR}/packaging/debian/changelog VERBATIM)
add_custom_target(debian_changelog ALL DEPENDS ${QUIVANEL_CHANGELOG})
install(FILES ${QUIVANEL_CHANGELOG} DESTINATION ${QUIVANEL_INSTALL_DOC_DIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUIVANEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "QUIVANEL")
set(CPACK_PACKAGE_CONTACT "Suporte QUIVANEL <suporte@quivanel.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /)
# Debian's description: a synopsis and lines of at most 80 characters.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "cadastro de fornecedores do QUIVANEL para farmácias de manipulação
O cadastro de fornecedores do QUIVANEL: inclui, altera, pesquisa e exclui os
fornecedores no banco de dados Firebird compartilhado do QUIVANEL.
.
As contas que usam o programa ficam no grupo quivanel, criado pelo pacote.
Exemplos de QUIVANEL.INI e CONEXAO.INI ficam em /etc/opt/quivanel/fornecedores.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dpkg-shlibdeps names the libraries the binary links (Qt 6 Widgets, Gui, Core, the C++ runtime);
# the Firebird client is loaded at run time, so it is named here, and the embedded engine (a
# database on this machine) is only recommended. addgroup comes with adduser.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, adduser, qt6-translations-l10n")  # Qt's own dialogs in Portuguese
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/debian/postinst ${PROJECT_SOURCE_DIR}/packaging/debian/postrm
                                       ${PROJECT_SOURCE_DIR}/packaging/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
