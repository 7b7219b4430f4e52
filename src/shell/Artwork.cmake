# The icon and the About picture, compiled into vantrel_ui as Qt resources under :/vantrel/.
set(vantrel_artwork about.png)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND vantrel_artwork icons/vantrel-${size}.png)
endforeach()
list(TRANSFORM vantrel_artwork PREPEND ${PROJECT_SOURCE_DIR}/src/resources/)
qt_add_resources(vantrel_ui vantrel_artwork
  PREFIX /vantrel
  BASE ${PROJECT_SOURCE_DIR}/src/resources
  FILES ${vantrel_artwork})
