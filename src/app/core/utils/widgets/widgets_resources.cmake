# The display widgets' pictures and animations (our own drawings under assets/) and the
# Tabler glyphs they draw, embedded as Qt resources under /widgets.
set(VANTO_WIDGET_ICONS
  alert-triangle arrow-down arrow-up check chevron-down chevron-left chevron-right chevron-up
  alert-circle circle-check circle-x copy face-id fingerprint info-circle minus photo plus x
  building-store user package settings bell)

set(_vanto_widget_icon_paths "")
foreach(icon IN LISTS VANTO_WIDGET_ICONS)
  set(path ${CMAKE_SOURCE_DIR}/node_modules/@tabler/icons/icons/outline/${icon}.svg)
  if(EXISTS ${path})
    set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${icon}.svg)
    list(APPEND _vanto_widget_icon_paths ${path})
  else()
    message(WARNING "Tabler icon ${icon} is missing: run scripts/setup")
  endif()
endforeach()
if(_vanto_widget_icon_paths)
  qt_add_resources(App vanto_widget_icons PREFIX /widgets/icons FILES ${_vanto_widget_icon_paths})
endif()

file(GLOB _vanto_widget_images CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/images/*.svg)
file(GLOB _vanto_widget_animations CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/animations/*.json)
if(_vanto_widget_images OR _vanto_widget_animations)
  qt_add_resources(App vanto_widget_assets PREFIX /widgets BASE ${CMAKE_SOURCE_DIR}/assets
                   FILES ${_vanto_widget_images} ${_vanto_widget_animations})
endif()
