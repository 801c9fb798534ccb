# The display widgets' pictures and animations (our own drawings under assets/), embedded as
# Qt resources under /widgets. Their Tabler glyphs are in the kit's icon list (resources.cmake).
file(GLOB _vanto_widget_images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/images/*.svg)
file(GLOB _vanto_widget_animations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/animations/*.json)
if(_vanto_widget_images OR _vanto_widget_animations)
  qt_add_resources(App vanto_widget_assets PREFIX /widgets BASE ${CMAKE_SOURCE_DIR}/assets
                   FILES ${_vanto_widget_images} ${_vanto_widget_animations})
endif()
