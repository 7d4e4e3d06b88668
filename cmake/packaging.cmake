# The Debian package: the program in its own folder (it reads QUIVANEL.INI and CONEXAO.INI from
# there), a desktop entry and an icon for the menu, and example configuration files under the
# package's documentation. The live files are the installation's own: the suite's Ordivex tool
# writes QUIVANEL.INI, the installer writes CONEXAO.INI with the account's password.
set(QUIVANEL_PACKAGE_NAME quivanel-fornecedores)

install(FILES ${PROJECT_SOURCE_DIR}/packaging/quivanel-fornecedores.desktop DESTINATION share/applications)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quivanel-fornecedores.svg DESTINATION share/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/db/demo-QUIVANEL.INI DESTINATION share/doc/${QUIVANEL_PACKAGE_NAME}/examples
        RENAME QUIVANEL.INI)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/CONEXAO.INI DESTINATION share/doc/${QUIVANEL_PACKAGE_NAME}/examples)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${QUIVANEL_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR "QUIVANEL")
set(CPACK_PACKAGE_CONTACT "Suporte QUIVANEL <suporte@quivanel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "QUIVANEL - Cadastro de Fornecedores")
set(CPACK_PACKAGE_DESCRIPTION "O cadastro de fornecedores do QUIVANEL para farmácias de manipulação: \
inclui, altera, pesquisa e exclui os fornecedores no banco de dados Firebird compartilhado do \
QUIVANEL. Exemplos de QUIVANEL.INI e CONEXAO.INI ficam em \
/usr/share/doc/${QUIVANEL_PACKAGE_NAME}/examples.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# dpkg-shlibdeps names the libraries the binary links (Qt 6 Widgets, Gui, Core, the C++ runtime);
# the Firebird client is loaded at run time, so it is named here, and the embedded engine (a
# database on this machine) is only recommended.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libfbclient2, qt6-translations-l10n")  # Qt's own dialogs in Portuguese
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "firebird3.0-server-core")
include(CPack)
