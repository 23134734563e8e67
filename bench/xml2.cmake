# XML engine: reading employee-sized records from files beside a bare Expat
# parse of the same bytes, enciphered write+read, raw cipher throughput, and a
# compiled-in document.
include(${CMAKE_SOURCE_DIR}/tools/embed.cmake)
add_executable(ke_xml2_bench ${CMAKE_CURRENT_LIST_DIR}/xml2_bench.cpp)
target_link_libraries(ke_xml2_bench PRIVATE ke_base OpenSSL::Crypto EXPAT::EXPAT benchmark::benchmark)
ke_embed_files(ke_xml2_bench ${CMAKE_SOURCE_DIR}/base/xml2/tests/data/doc_plain.xml)
