# What `cmake --install` puts under the prefix: the game, its content, and the desktop's entry,
# icon and AppStream metainfo. scripts/package makes a Debian package of the same tree.
include(GNUInstallDirs)

set(SIP_APP_ID com.sipstudio.drinks)
set(SIP_PACKAGING_DIR ${CMAKE_CURRENT_SOURCE_DIR}/packaging)

install(TARGETS sipstudio RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${SIP_CONTENT_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/sipstudio/content
        FILES_MATCHING PATTERN "*.json" PATTERN "*.svg" PATTERN "*.wav")
install(FILES ${SIP_PACKAGING_DIR}/${SIP_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${SIP_PACKAGING_DIR}/${SIP_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${SIP_PACKAGING_DIR}/${SIP_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# The usual bitmap sizes of the icon, drawn from the SVG at build time.
add_executable(iconpng tools/iconpng/iconpng.cpp)
target_link_libraries(iconpng PRIVATE PkgConfig::RSVG sip_warnings)
set(SIP_ICON_PNGS)
foreach(size 16 24 32 48 64 128 256 512)
  set(png ${CMAKE_BINARY_DIR}/icons/${size}x${size}/${SIP_APP_ID}.png)
  add_custom_command(OUTPUT ${png} COMMAND iconpng ${SIP_PACKAGING_DIR}/${SIP_APP_ID}.svg ${size} ${png}
                     DEPENDS iconpng ${SIP_PACKAGING_DIR}/${SIP_APP_ID}.svg VERBATIM)
  list(APPEND SIP_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(icons ALL DEPENDS ${SIP_ICON_PNGS})
# Installing right after building only the game still finds the icons.
add_dependencies(sipstudio icons)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME sipstudio)
set(CPACK_PACKAGE_VENDOR "Sip Studio")
set(CPACK_PACKAGE_CONTACT "Sip Studio developers <games@sipstudio.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Casual drink-making game: bubble tea and fruit juice")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Runtime libraries from the binary's own links; the fonts the content settings name.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, fonts-comfortaa, fonts-motoya-l-maruberi")
set(CPACK_STRIP_FILES ON)
include(CPack)
