# The icon and the About picture, compiled into vantrel_ui as Qt resources under :/vantrel/.
# The PNGs are committed, made from the SVGs beside them with librsvg's tool:
#   rsvg-convert -w N -h N vantrel.svg -o icons/vantrel-N.png;  rsvg-convert -w 96 -h 96 about.svg -o about.png
set(vantrel_artwork about.png)
foreach(size 16 24 32 48 64 128 256)
  list(APPEND vantrel_artwork icons/vantrel-${size}.png)
endforeach()
list(TRANSFORM vantrel_artwork PREPEND ${PROJECT_SOURCE_DIR}/src/resources/)
qt_add_resources(vantrel_ui vantrel_artwork
  PREFIX /vantrel
  BASE ${PROJECT_SOURCE_DIR}/src/resources
  FILES ${vantrel_artwork})
