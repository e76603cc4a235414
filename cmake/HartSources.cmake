# Each subsystem folder: *.cpp/*.h at its top go into hartcore (Qt6::Core only),
# everything under gui/ (sources, .ui forms, .qrc) into hartwidgets.
function(hart_subsystem_sources)
  file(GLOB core_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  file(GLOB gui_src CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.ui ${CMAKE_CURRENT_SOURCE_DIR}/gui/*.qrc)
  if(core_src)
    target_sources(hartcore PRIVATE ${core_src})
  endif()
  if(gui_src)
    target_sources(hartwidgets PRIVATE ${gui_src})
    set_property(TARGET hartwidgets APPEND PROPERTY AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}/gui)
  endif()
endfunction()
