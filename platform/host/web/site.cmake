# Puts the files to publish, and only those, in a folder of their own: the page, its style,
# its script, the WebAssembly, the audio worklet, the manifest and its icons, each named by its content,
# and the service worker that keeps them, which names the build.
#   cmake -DBUILT=<folder of index.js and index.wasm> -DPAGE=<page sources> -DICONS=<icon folder>
#         -DSITE=<folder to make> -P site.cmake
file(REMOVE_RECURSE ${SITE})
file(MAKE_DIRECTORY ${SITE})
set(hashes "")

# Writes `content` as SITE/<stem>.<hash><ext>; the name goes to `out`.
function(put_named stem ext content out)
  string(SHA256 hash "${content}")
  string(SUBSTRING ${hash} 0 12 hash)
  set(name ${stem}.${hash}${ext})
  file(WRITE ${SITE}/${name} "${content}")
  set(${out} ${name} PARENT_SCOPE)
  set(hashes "${hashes}${hash}" PARENT_SCOPE)
endfunction()

function(copy_named file stem ext out)
  file(SHA256 ${file} hash)
  string(SUBSTRING ${hash} 0 12 hash)
  set(name ${stem}.${hash}${ext})
  file(COPY_FILE ${file} ${SITE}/${name})
  file(CHMOD ${SITE}/${name} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set(${out} ${name} PARENT_SCOPE)
  set(hashes "${hashes}${hash}" PARENT_SCOPE)
endfunction()

# Replaces every @NAME@ of `names` in the variable `text`, each of which must be there.
function(fill text)
  set(value "${${text}}")
  foreach(name ${ARGN})
    string(FIND "${value}" "@${name}@" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "@${name}@ is not in the ${text} it belongs in")
    endif()
    string(REPLACE "@${name}@" "${${name}}" value "${value}")
  endforeach()
  set(${text} "${value}" PARENT_SCOPE)
endfunction()

copy_named(${BUILT}/index.wasm index .wasm WASM)
copy_named(${PAGE}/speaker-worklet.js speaker-worklet .js WORKLET)
copy_named(${PAGE}/page.css page .css STYLE)
copy_named(${ICONS}/192.png icon-192 .png ICON_192)
copy_named(${ICONS}/512.png icon-512 .png ICON_512)
copy_named(${ICONS}/maskable-512.png icon-maskable-512 .png ICON_MASKABLE)

file(READ ${PAGE}/manifest.webmanifest manifest)
fill(manifest ICON_192 ICON_512 ICON_MASKABLE)
put_named(manifest .webmanifest "${manifest}" MANIFEST)

file(READ ${BUILT}/index.js script)
fill(script WASM WORKLET)
put_named(index .js "${script}" SCRIPT)

file(READ ${PAGE}/index.html page)
fill(page STYLE SCRIPT MANIFEST ICON_192)
file(WRITE ${SITE}/index.html "${page}")
string(SHA256 page_hash "${page}")

string(SHA256 VERSION "${hashes}${page_hash}")
string(SUBSTRING ${VERSION} 0 12 VERSION)
# The page, its script and WebAssembly first: the worker checks that they belong together.
set(FILES "['index.html', '${SCRIPT}', '${WASM}', '${STYLE}', '${WORKLET}', '${MANIFEST}', '${ICON_192}', '${ICON_512}', '${ICON_MASKABLE}']")
file(READ ${PAGE}/sw.js worker)
fill(worker VERSION FILES)
file(WRITE ${SITE}/sw.js "${worker}")
