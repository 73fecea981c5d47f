# Installed as a game is on a Linux desktop: the game and the tools that read its data in the
# prefix's bin, the data set in its data folder (share/zorel, where the programs look for it when
# it does not lie beside them), the desktop entry and the icon where the desktop finds them.
# `cmake --install build/release --prefix DIR` installs under another prefix: the programs find the
# data relative to their own folder.
set(ZOREL_INSTALLED_PROGRAMS zorel zorel_slotinfo zorel_msgprint zorel_driver zorel_workgain zorel_cmdtrace
    zorel_listdump zorel_tour zorel_menuplay)
install(TARGETS ${ZOREL_INSTALLED_PROGRAMS} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# What the demo-data builder writes beside the game (tools/databuild/main.cpp).
set(zorel_built ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
install(FILES ${zorel_built}/DATA0.ZRL ${zorel_built}/DATA1.ZRL DESTINATION ${ZOREL_INSTALL_DATADIR})
install(DIRECTORY ${zorel_built}/res ${zorel_built}/sound ${zorel_built}/bgm ${zorel_built}/movie
                  ${zorel_built}/demo_save
        DESTINATION ${ZOREL_INSTALL_DATADIR})
install(FILES ${CMAKE_SOURCE_DIR}/app/zorel.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${zorel_built}/zorel.png DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
