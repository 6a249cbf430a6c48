# Installation and packages. Two layouts of the same program:
#  - the portable folder "Salvaro/" (ZIP): the program and what it ships, nothing outside; the
#    updater downloads this archive and installs its content over the user's folder;
#  - the Debian package: that folder under /opt/salvaro, a menu entry, an icon, /usr/bin/salvaro,
#    and a marker that tells the program its updates come through the package manager.

set(SALVARO_PREFIX_PAKET "/opt/salvaro" CACHE STRING "Installation folder of the Debian package")
set(SALVARO_PAKET_KONTAK "Tim Salvaro <salvaro@corvane.co.id>" CACHE STRING "Maintainer of the Debian package")

# Component "program": the portable folder.
install(TARGETS salvaro RUNTIME DESTINATION . COMPONENT program)
# The fonts are compiled into the program; their licences travel with it.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/assets/fonts/ DESTINATION lisensi COMPONENT program
  FILES_MATCHING PATTERN "LICENSE*" PATTERN "OFL.txt")

# Component "paket": only the Debian package carries it.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/dikelola-paket DESTINATION . COMPONENT paket)

# Component "menu": desktop integration outside the installation folder.
configure_file(${PROJECT_SOURCE_DIR}/packaging/salvaro.desktop.in
  ${CMAKE_BINARY_DIR}/packaging/salvaro.desktop @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/packaging/salvaro.desktop
  DESTINATION /usr/share/applications COMPONENT menu)
install(FILES ${PROJECT_SOURCE_DIR}/assets/images/logo-corvane-icon.png
  DESTINATION /usr/share/icons/hicolor/256x256/apps RENAME salvaro.png COMPONENT menu)
file(CREATE_LINK ${SALVARO_PREFIX_PAKET}/salvaro ${CMAKE_BINARY_DIR}/packaging/salvaro-bin SYMBOLIC)
install(FILES ${CMAKE_BINARY_DIR}/packaging/salvaro-bin
  DESTINATION /usr/bin RENAME salvaro COMPONENT menu)

set(CPACK_PACKAGE_NAME salvaro)
set(CPACK_PACKAGE_VENDOR "Corvane")
set(CPACK_PACKAGE_VERSION "${SALVARO_LABEL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Pencatatan penjualan unit harian ke Nexora")
set(CPACK_PACKAGE_DESCRIPTION
  "Salvaro mencatat penjualan unit harian (harga, PPN, uang muka, jadwal pembayaran), menyimpannya sebagai draf dan mengirimnya sebagai booking ke Nexora.")
set(CPACK_PACKAGE_CONTACT "${SALVARO_PAKET_KONTAK}")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_GENERATOR "")
set(CPACK_GENERATOR "DEB;ZIP")
# The developer tool of src/tool (component "Unspecified") stays out of both packages.
set(CPACK_COMPONENTS_ALL program paket menu)

set(CPACK_DEBIAN_PACKAGE_VERSION "${SALVARO_LABEL}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_GROUPING ALL_COMPONENTS_IN_ONE)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SALVARO_COMPANY_SITE}")
# Libraries (Qt, QCoro, QtKeychain) come from dpkg-shlibdeps; what is loaded at run time without
# being linked is named here, and the QML modules are added from the views' imports when the
# package is made (cmake/CPackProyek.cmake).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The file dialog's own QML (used where the desktop offers no native one) imports the folder model:
# without it "Ekspor" opens nothing, and no scan of our views can see that import.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, qml6-module-qt-labs-folderlistmodel")
# QtKeychain keeps the session in the desktop's Secret Service.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | kwalletmanager")

set(CPACK_SALVARO_PREFIX_PAKET "${SALVARO_PREFIX_PAKET}")
set(CPACK_SALVARO_LABEL "${SALVARO_LABEL}")
set(CPACK_SALVARO_SISTEM linux)
set(CPACK_SALVARO_QML_SUMBER "${PROJECT_SOURCE_DIR}/src/ui/qml")
find_package(Qt6 REQUIRED COMPONENTS Qml)
get_target_property(CPACK_SALVARO_QMLIMPORTSCANNER Qt6::qmlimportscanner IMPORTED_LOCATION)
set(CPACK_SALVARO_QML_SISTEM "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_QML}")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_SOURCE_DIR}/cmake/CPackProyek.cmake")
include(CPack)
