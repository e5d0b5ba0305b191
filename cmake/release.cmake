# The release, as debian/changelog's newest entry names it, so that the version and its date
# are written in one place: lumentaVersion (1.0, without the package's revision: 1.0-1) and
# LUMENTA_RELEASE_DATE (2026-12-20).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog changelogHead LIMIT_COUNT 1)
if(NOT changelogHead MATCHES "^lumenta \\(([0-9]+(\\.[0-9]+)*)(-[0-9]+)?\\)")
  message(FATAL_ERROR "debian/changelog: no version in its first line")
endif()
set(lumentaVersion ${CMAKE_MATCH_1})

file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../debian/changelog changelogTrailer REGEX "^ -- " LIMIT_COUNT 1)
if(NOT changelogTrailer MATCHES ", ([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9]) ")
  message(FATAL_ERROR "debian/changelog: no date in the newest entry")
endif()
set(day ${CMAKE_MATCH_1})
set(year ${CMAKE_MATCH_3})
set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
list(FIND months ${CMAKE_MATCH_2} month)
if(month EQUAL -1)
  message(FATAL_ERROR "debian/changelog: no month called ${CMAKE_MATCH_2}")
endif()
math(EXPR month "${month} + 1")
string(REGEX REPLACE "^([0-9])$" "0\\1" month ${month})
string(REGEX REPLACE "^([0-9])$" "0\\1" day ${day})
set(LUMENTA_RELEASE_DATE ${year}-${month}-${day})
