# After each link of the page: its manifest and icons beside it, and the build key (a digest of
# every file the page loads) written into the page and into its service worker, which keeps the
# files of one key together. Run again on a finished folder it gives the same key.
#
#   cmake -DOUT=build/web -DWEB=web -P web/Finish.cmake
set(placeholder "@TIDY_BUILD@")
file(COPY ${WEB}/tidyrooms.webmanifest ${WEB}/icons/icon-192.png ${WEB}/icons/icon-512.png DESTINATION ${OUT})

file(READ ${OUT}/tidyrooms.html page)
string(REGEX MATCH "<meta name=\"tidy-build\" content=\"([^\"]*)\">" found "${page}")
if(NOT found)
  message(FATAL_ERROR "${OUT}/tidyrooms.html has no tidy-build key")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL placeholder)
  string(REPLACE "${CMAKE_MATCH_1}" "${placeholder}" page "${page}")
endif()
# The program is asked for with the key too, as the page's other files are.
string(REPLACE "src=\"tidyrooms.js\"" "src=\"tidyrooms.js?b=${placeholder}\"" page "${page}")

# The same digest as web/sw.js makes: of the page with its key blanked, then of each file.
string(SHA256 digests "${page}")
foreach(f tidyrooms.js tidyrooms.wasm tidyrooms.data tidyrooms.webmanifest icon-192.png icon-512.png)
  file(SHA256 ${OUT}/${f} digest)
  string(APPEND digests ${digest})
endforeach()
string(SHA256 key "${digests}")
string(SUBSTRING ${key} 0 16 key)

string(REPLACE "${placeholder}" "${key}" page "${page}")
file(WRITE ${OUT}/tidyrooms.html "${page}")
file(READ ${WEB}/sw.js worker)
string(REPLACE "${placeholder}" "${key}" worker "${worker}")
file(WRITE ${OUT}/sw.js "${worker}")
message(STATUS "browser build ${key}")
