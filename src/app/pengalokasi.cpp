// Under Linux the program runs on jemalloc (linked by the salvaro_pengalokasi target), which reads
// its settings from here. Big lists are built on worker threads and replaced whole, tens of
// megabytes at a time: the C library's allocator spread each list over the heap the UI thread
// uses too, kept part of it when the list was freed, and gave the rest back only by walking that
// heap under its lock. jemalloc gives freed pages back by itself, from one thread of its own, a
// moment after they are let go of (memori::kembalikan() asks for it at once after a big list).
// One arena and no per-thread caches: the idle program then holds no more than on the C
// library's allocator, and lists are read as fast.
extern "C" {
// NOLINTNEXTLINE: the name and type are jemalloc's.
const char *malloc_conf = "narenas:1,tcache:false,background_thread:true,max_background_threads:1,"
                          "dirty_decay_ms:300,muzzy_decay_ms:0";
}
