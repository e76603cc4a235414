# hart_subsystem_sources(CORE a.cpp a.h ... GUI gui/b.cpp gui/b.ui ...)
# A subsystem folder's files, listed by name: CORE ones go into hartcore (Qt6::Core only), GUI ones
# (under gui/: sources, .ui forms, .qrc) into hartwidgets. A new file is added to its folder's list.
function(hart_subsystem_sources)
  cmake_parse_arguments(S "" "" "CORE;GUI" ${ARGN})
  if(S_CORE)
    target_sources(hartcore PRIVATE ${S_CORE})
  endif()
  if(S_GUI)
    target_sources(hartwidgets PRIVATE ${S_GUI})
    set_property(TARGET hartwidgets APPEND PROPERTY AUTOUIC_SEARCH_PATHS ${CMAKE_CURRENT_SOURCE_DIR}/gui)
  endif()
endfunction()
