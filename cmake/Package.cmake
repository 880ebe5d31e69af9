# ./tago package: two Debian packages from this build tree with CPack's DEB generator.
# CPack packs exactly what the install rules say, from the tree already built, so a package
# needs no second build and no separate debian/ rules to keep in step with CMake.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tago)
set(CPACK_PACKAGE_VENDOR "TAGO CLIENT developers")
set(CPACK_PACKAGE_VERSION ${TAGO_VERSION_TEXT})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL client demo)
set(CPACK_COMPONENT_DEMO_DEPENDS client)
set(CPACK_DEBIAN_ENABLE_COMPONENT_DEPENDS ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "TAGO CLIENT developers <helpdesk@tago.invalid>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://tago.invalid/")
# Runtime libraries are worked out from the programs themselves.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

set(CPACK_DEBIAN_CLIENT_PACKAGE_NAME tago-client)
set(CPACK_DEBIAN_CLIENT_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_CLIENT_PACKAGE_DEPENDS "adduser")
set(CPACK_DEBIAN_CLIENT_PACKAGE_CONTROL_EXTRA
  ${PROJECT_SOURCE_DIR}/dist/debian/postinst ${PROJECT_SOURCE_DIR}/dist/debian/postrm)
# CPack indents the lines after the first itself.
set(CPACK_COMPONENT_CLIENT_DESCRIPTION "counter application for payment points
TAGO CLIENT runs at the counter of a payment point: an operator logs in,
picks a product, types a customer number, sees the bill the host returns,
takes the cash, pays and prints the host's receipt. The package holds the
client, its support tool, the menu entry and the manual pages; the site
profile goes in /etc/tago/site.ini.")

set(CPACK_DEBIAN_DEMO_PACKAGE_NAME tago-demo)
set(CPACK_DEBIAN_DEMO_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_DEMO_PACKAGE_DEPENDS "python3, python3-pyftpdlib")
# Only a PC without a display runs the demo under a virtual one.
set(CPACK_DEBIAN_DEMO_PACKAGE_RECOMMENDS "xvfb, xauth")
set(CPACK_COMPONENT_DEMO_DESCRIPTION "demo host for TAGO CLIENT
A loopback peer of the client with readable demo data, its catalogue web
server and file server, and the tago-demo launcher that starts them with
the client in a demo working folder. For training and trials; a shop PC
does not need it.")

include(CPack)
