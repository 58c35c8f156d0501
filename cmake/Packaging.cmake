# Two Debian packages, one per program: `cpack -G DEB` in a build folder (tools/package.sh
# builds that folder with Debian's hardening flags and checks the result).

set(CPACK_PACKAGE_NAME ${PROJECT_NAME})
set(CPACK_PACKAGE_VENDOR "vehiclesims developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "vehiclesims developers <${VS_MAINTAINER_EMAIL}>")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The packages carry the programs' files only: no tests, benchmarks, tools or licence copy
# (the copyright file holds the licence).
set(CPACK_COMPONENTS_ALL dispatchsim drivesim)
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "vehiclesims developers <${VS_MAINTAINER_EMAIL}>")
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)
# Qt's own texts in Ukrainian; the font the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation")

set(CPACK_DEBIAN_DISPATCHSIM_PACKAGE_NAME dispatchsim)
set(CPACK_DEBIAN_DISPATCHSIM_DESCRIPTION "taxi fleet simulator
Sets up a taxi fleet (its name, number of cars and fee per kilometre) and a
city (destination points and the distances between them, typed in or filled
at random), then runs it: a clock of one simulated minute per second, orders
given to the first free car or queued for the busy car that finishes nearest,
the revenue, order statistics and a log that can be saved as a text file.

The interface is in Ukrainian.")

set(CPACK_DEBIAN_DRIVESIM_PACKAGE_NAME drivesim)
set(CPACK_DEBIAN_DRIVESIM_DESCRIPTION "car dashboard simulator
Drives one car from its dashboard: a speedometer and a tachometer, fuel, gear
and steering gauges, a clock, a picture of the road and a message log. Keys
start the engine, change gear, speed up, slow down, steer and pull the
handbrake. Road events (obstacles, a speed limit, a red light) are judged as
an accident or a pass; refuelling and repair are possible only in neutral.

The interface is in Ukrainian.")

include(CPack)
cpack_add_component(dispatchsim DISPLAY_NAME "dispatchsim" DESCRIPTION "The taxi fleet simulator")
cpack_add_component(drivesim DISPLAY_NAME "drivesim" DESCRIPTION "The car dashboard simulator")
