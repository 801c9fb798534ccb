# Fonts (Almarai, Poppins) and the Tabler outline icons the kit draws, embedded as Qt
# resources from the npm packages that scripts/setup installs.
set(VANTO_NODE_MODULES ${CMAKE_SOURCE_DIR}/node_modules)

set(VANTO_FONT_FILES
  @expo-google-fonts/almarai/300Light/Almarai_300Light.ttf
  @expo-google-fonts/almarai/400Regular/Almarai_400Regular.ttf
  @expo-google-fonts/almarai/700Bold/Almarai_700Bold.ttf
  @expo-google-fonts/almarai/800ExtraBold/Almarai_800ExtraBold.ttf
  @expo-google-fonts/poppins/400Regular/Poppins_400Regular.ttf
  @expo-google-fonts/poppins/500Medium/Poppins_500Medium.ttf
  @expo-google-fonts/poppins/600SemiBold/Poppins_600SemiBold.ttf
  @expo-google-fonts/poppins/700Bold/Poppins_700Bold.ttf
  @expo-google-fonts/poppins/800ExtraBold/Poppins_800ExtraBold.ttf)

# The glyphs the kit uses; add a name here to make another Tabler icon available.
set(VANTO_TABLER_ICONS
  adjustments-horizontal alert-circle alert-triangle arrow-big-up arrow-down arrow-up backspace bell
  building-store copy face-id fingerprint package photo
  calendar check chevron-down chevron-left chevron-right chevron-up chevrons-down chevrons-up
  circle-check circle-x corner-down-left dots-vertical edit eye eye-off filter home info-circle
  keyboard language lock logout mail menu-2 minus moon phone photo-off plus printer qrcode
  refresh search settings space sun trash user user-plus user-search x
  arrow-left arrow-right circle-arrow-up headset message-circle shield)
# The point-of-sale shell's glyphs.
list(APPEND VANTO_TABLER_ICONS barcode cash category circle-arrow-left circle-arrow-right clock door-exit download
  receipt shopping-bag users)
# The showcase pages' glyphs.
list(APPEND VANTO_TABLER_ICONS building devices map-pin settings-automation users)
# The notification list, answers and uploads.
list(APPEND VANTO_TABLER_ICONS click file-upload pointer clipboard-check headset message-dots checkbox list-check
  trash arrows-exchange file-type-pdf photo upload info-circle chevron-down chevron-up wifi-off)
list(APPEND VANTO_TABLER_ICONS dots hand-finger layout-columns layout-grid layout-list list map palette
  layout-dashboard pin star tag truck-delivery)
# The close-session sheet's glyphs.
list(APPEND VANTO_TABLER_ICONS download)
# The mode choice's location card.
list(APPEND VANTO_TABLER_ICONS map-pin)
# The payment screens' glyphs.
list(APPEND VANTO_TABLER_ICONS brand-whatsapp cash credit-card file-invoice shopping-bag)
# The payment collection's step icons.
list(APPEND VANTO_TABLER_ICONS credit-card moneybag)
# The barcode scanner's glyphs.
list(APPEND VANTO_TABLER_ICONS barcode bolt bolt-off camera-off discount hash player-stop search-off)
# The attendance screens' glyphs.
list(APPEND VANTO_TABLER_ICONS alarm arrow-right calendar chevron-left chevron-right clock cup login logout star x)
# The admin screens' glyphs.
list(APPEND VANTO_TABLER_ICONS building cash-banknote device-desktop devices map-pin pencil shield-check tools users)
# The landing, printer settings and command palette glyphs.
list(APPEND VANTO_TABLER_ICONS printer wifi usb circle-check circle plus refresh alert-triangle alert-circle x check
  network user language message-circle chevron-right chevron-left shopping-bag box layout-grid checklist
  calendar-user users search reload apps)
# The ticket panel: the ticket avatar, the send and read marks, the details collapse.
list(APPEND VANTO_TABLER_ICONS ticket send checks layout-sidebar)
# The task screens' glyphs.
list(APPEND VANTO_TABLER_ICONS arrow-up-left arrow-up-right arrows-exchange clipboard-check clipboard-plus file-type-pdf
  pencil send square square-check users-group)
# The orders screens' glyphs.
list(APPEND VANTO_TABLER_ICONS package package-export calendar credit-card cash-banknote truck-delivery box hierarchy
  arrow-back-up chevron-down packages coins receipt printer zoom-in zoom-out)
# The delivery screens' glyphs.
list(APPEND VANTO_TABLER_ICONS history package package-export package-off truck truck-delivery rosette-discount-check
  clock-hour-4 user-circle phone-call brand-whatsapp circle-arrow-down-right shopping-cart archive file-download camera
  camera-rotate trash info-square-rounded arrows-exchange chevrons-right chevrons-left box keyboard)
# The order actions' glyphs.
list(APPEND VANTO_TABLER_ICONS package-import list-search checkbox id-badge-2 truck-return arrows-split user-square id)
# The orders page: view toggle, day dividers.
list(APPEND VANTO_TABLER_ICONS chef-hat table calendar-event layout-grid adjustments-horizontal)
# The delivery list's title bar.
list(APPEND VANTO_TABLER_ICONS scan wallet)
# The delivery detail's route source.
list(APPEND VANTO_TABLER_ICONS current-location)
list(REMOVE_DUPLICATES VANTO_TABLER_ICONS)

set(_vanto_font_paths "")
foreach(font IN LISTS VANTO_FONT_FILES)
  get_filename_component(name ${font} NAME)
  set(path ${VANTO_NODE_MODULES}/${font})
  if(EXISTS ${path})
    set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${name})
    list(APPEND _vanto_font_paths ${path})
  else()
    message(WARNING "Font ${font} is missing: run scripts/setup")
  endif()
endforeach()

set(_vanto_icon_paths "")
foreach(icon IN LISTS VANTO_TABLER_ICONS)
  set(path ${VANTO_NODE_MODULES}/@tabler/icons/icons/outline/${icon}.svg)
  if(EXISTS ${path})
    set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${icon}.svg)
    list(APPEND _vanto_icon_paths ${path})
  else()
    message(WARNING "Tabler icon ${icon} is missing: run scripts/setup")
  endif()
endforeach()

if(_vanto_font_paths)
  qt_add_resources(App vanto_fonts PREFIX /fonts FILES ${_vanto_font_paths})
endif()
if(_vanto_icon_paths)
  qt_add_resources(App vanto_tabler_icons PREFIX /icons/tabler FILES ${_vanto_icon_paths})
endif()
