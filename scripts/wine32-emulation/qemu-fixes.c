/* Preloaded into Wine's 32-bit loader when it runs under qemu-i386 (user-mode emulation), on a
 * kernel that cannot run 32-bit programs. It works around four faults of qemu-user 7.2 (Debian
 * 12's qemu-user 1:7.2) that break Wine 8.0 or our programs under it. It is loaded into the
 * emulated program only: its constructor takes LD_PRELOAD out of the environment, so native
 * programs started from Wine (the wineserver above all) never see it.
 *
 * Built with `gcc -m32 -shared`; see make-loader-dir next to it.
 */
#define _GNU_SOURCE
#include <asm/ldt.h>
#include <dlfcn.h>
#include <errno.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pthread.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

static void fail(const char* what) {
  fprintf(stderr, "wine32 emulation: %s\n", what);
  abort();
}

static void* next_symbol(const char* name) {
  void* symbol = dlsym(RTLD_NEXT, name);
  if (!symbol) fail(dlerror());
  return symbol;
}

/* 1. MAP_FIXED_NOREPLACE taken as a hint.
 * qemu 7.2 maps elsewhere when the asked range is taken, where the kernel fails with EEXIST.
 * Wine reserves its fixed addresses this way and then uses the asked address: it stops with
 * "failed to map the shared user data: c0000018". A mapping that landed elsewhere is undone. */

static void* refuse_moved_mapping(void* wanted, void* got, size_t length, int flags) {
  if (!(flags & MAP_FIXED_NOREPLACE) || got == MAP_FAILED || got == wanted) return got;
  munmap(got, length);
  errno = EEXIST;
  return MAP_FAILED;
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  static void* (*next)(void*, size_t, int, int, int, off_t);
  if (!next) next = next_symbol("mmap");
  return refuse_moved_mapping(address, next(address, length, protection, flags, fd, offset), length,
                              flags);
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) {
  static void* (*next)(void*, size_t, int, int, int, off64_t);
  if (!next) next = next_symbol("mmap64");
  return refuse_moved_mapping(address, next(address, length, protection, flags, fd, offset), length,
                              flags);
}

/* 2. No trap number in the signal context.
 * qemu 7.2 fills in the error code and the address of a fault but leaves the trap number at -1.
 * Wine's handlers decide by the trap number: every page fault becomes an illegal instruction
 * (c000001d), so an access violation is reported as the wrong exception, and the faults that Wine
 * resolves itself (guard pages, write watches) are not resolved: the process dies of signal 11.
 * The handlers Wine installs for these signals are wrapped so that they see the number the
 * kernel would have given for the signal and its code. */

enum {
  trap_divide = 0,
  trap_invalid_opcode = 6,
  trap_protection = 13,
  trap_page_fault = 14,
  trap_fpu = 16
};

static int trap_number_of(int signal, int code) {
  switch (signal) {
    case SIGILL: return trap_invalid_opcode;
    case SIGFPE: return code == FPE_INTDIV || code == FPE_INTOVF ? trap_divide : trap_fpu;
    case SIGSEGV: return code == SI_KERNEL ? trap_protection : trap_page_fault;
    default: return trap_page_fault; /* SIGBUS */
  }
}

static void (*wine_handlers[NSIG])(int, siginfo_t*, void*);

static void fill_in_trap_number(int signal, siginfo_t* info, void* context) {
  greg_t* registers = ((ucontext_t*)context)->uc_mcontext.gregs;
  if (registers[REG_TRAPNO] == -1) registers[REG_TRAPNO] = trap_number_of(signal, info->si_code);
  wine_handlers[signal](signal, info, context);
}

int sigaction(int signal, const struct sigaction* action, struct sigaction* previous) {
  static int (*next)(int, const struct sigaction*, struct sigaction*);
  if (!next) next = next_symbol("sigaction");
  if (signal != SIGSEGV && signal != SIGBUS && signal != SIGILL && signal != SIGFPE)
    return next(signal, action, previous);

  void (*previous_handler)(int, siginfo_t*, void*) = wine_handlers[signal];
  struct sigaction wrapped;
  if (action && (action->sa_flags & SA_SIGINFO) && action->sa_sigaction) {
    wine_handlers[signal] = action->sa_sigaction;
    wrapped = *action;
    wrapped.sa_sigaction = fill_in_trap_number;
    action = &wrapped;
  }
  int result = next(signal, action, previous);
  if (result == 0 && previous && (previous->sa_flags & SA_SIGINFO) &&
      previous->sa_sigaction == fill_in_trap_number)
    previous->sa_sigaction = previous_handler;
  return result;
}

/* 3. One set of thread-local segment slots for all threads.
 * glibc finds a thread's data through %gs, a selector of one of the kernel's per-thread GDT
 * slots; Wine 8 puts its thread block (the TEB) behind %fs in another such slot when it can.
 * qemu 7.2 keeps a single GDT for the whole process, so each new thread overwrites the slot's
 * base for every thread, and any thread that reloads the selector (each return from a signal
 * handler does) gets another thread's data: Wine's services crash (c0000005, "service protocol
 * error").
 *
 * Here each thread gets an LDT entry of its own for its %gs base. The GDT slots left free are
 * taken at start, so Wine falls back to its own per-thread LDT entries for %fs (it leaves the
 * first 512 LDT entries to the C library when %gs is an LDT selector; ours come from those).
 * One step needs the GDT slot: glibc's thread creation names the slot for the new thread from
 * the creator's %gs. So a creating thread points the slot at its own base and uses it for the
 * time of the call, with signals blocked and one creation at a time; the new thread starts with
 * all signals blocked and moves to an entry of its own before it unblocks them. */

enum { ldt_entries_for_threads = 512 };

static pthread_mutex_t entries_lock = PTHREAD_MUTEX_INITIALIZER;
static unsigned char entry_in_use[ldt_entries_for_threads];
static int next_entry;
static pthread_key_t thread_entry;  /* the entry + 1, released when the thread ends */
static unsigned short gdt_selector; /* glibc's %gs at start */
static pthread_mutex_t creation_lock = PTHREAD_MUTEX_INITIALIZER;

/* A thread's entry is not yet free for another thread while it ends, so entries are handed out
 * round the table, and a released one comes back last. */
static int take_entry(void) {
  pthread_mutex_lock(&entries_lock);
  int entry = -1;
  for (int i = 0; i < ldt_entries_for_threads && entry < 0; i++) {
    int candidate = (next_entry + i) % ldt_entries_for_threads;
    if (!entry_in_use[candidate]) entry = candidate;
  }
  if (entry >= 0) {
    entry_in_use[entry] = 1;
    next_entry = (entry + 1) % ldt_entries_for_threads;
  }
  pthread_mutex_unlock(&entries_lock);
  if (entry < 0) fail("more than 512 threads at once");
  return entry;
}

static void release_entry(void* entry_plus_one) {
  pthread_mutex_lock(&entries_lock);
  entry_in_use[(intptr_t)entry_plus_one - 1] = 0;
  pthread_mutex_unlock(&entries_lock);
}

static unsigned short get_gs(void) {
  unsigned short selector;
  __asm__ volatile("movw %%gs, %0" : "=r"(selector));
  return selector;
}

static void set_gs(unsigned short selector) {
  __asm__ volatile("movw %0, %%gs" : : "r"(selector));
}

/* glibc's thread block starts with a pointer to itself. */
static unsigned int gs_base(void) {
  unsigned int base;
  __asm__ volatile("movl %%gs:0, %0" : "=r"(base));
  return base;
}

static struct user_desc data_segment(int entry, unsigned int base) {
  struct user_desc segment = {.entry_number = entry,
                              .base_addr = base,
                              .limit = 0xfffff,
                              .seg_32bit = 1,
                              .limit_in_pages = 1,
                              .useable = 1};
  return segment;
}

static void move_gs_to_own_entry(void) {
  int entry = take_entry();
  struct user_desc segment = data_segment(entry, gs_base());
  if (syscall(SYS_modify_ldt, 1, &segment, sizeof segment) != 0) fail("modify_ldt failed");
  set_gs((unsigned short)(entry << 3 | 7)); /* LDT, privilege 3 */
  pthread_setspecific(thread_entry, (void*)(intptr_t)(entry + 1));
}

struct thread_start {
  void* (*routine)(void*);
  void* argument;
  sigset_t signal_mask;
};

static void* start_thread(void* start_pointer) {
  struct thread_start start = *(struct thread_start*)start_pointer;
  free(start_pointer);
  move_gs_to_own_entry();
  pthread_sigmask(SIG_SETMASK, &start.signal_mask, NULL);
  return start.routine(start.argument);
}

int pthread_create(pthread_t* thread, const pthread_attr_t* attributes, void* (*routine)(void*),
                   void* argument) {
  static int (*next)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  if (!next) next = next_symbol("pthread_create");
  struct thread_start* start = malloc(sizeof *start);
  if (!start) return EAGAIN;
  start->routine = routine;
  start->argument = argument;

  sigset_t all, caller_mask;
  sigfillset(&all);
  pthread_mutex_lock(&creation_lock);
  pthread_sigmask(SIG_SETMASK, &all, &caller_mask);
  start->signal_mask = caller_mask;
  unsigned short own_selector = get_gs();
  struct user_desc segment = data_segment(gdt_selector >> 3, gs_base());
  syscall(SYS_set_thread_area, &segment);
  set_gs(gdt_selector);
  int result = next(thread, attributes, start_thread, start);
  set_gs(own_selector);
  pthread_sigmask(SIG_SETMASK, &caller_mask, NULL);
  pthread_mutex_unlock(&creation_lock);
  if (result != 0) free(start);
  return result;
}

/* 4. IP_MULTICAST_IF unknown.
 * qemu 7.2 refuses IP_MULTICAST_IF with ENOPROTOOPT, whatever its argument. Wine sets socket
 * options in the program's own process, so a program that sends to a group by the interface of
 * a chosen address fails to set up. Our programs set it on a socket bound to that address, and
 * Wine binds such a datagram socket to any address on the address's interface (SO_BINDTODEVICE).
 * Either way the kernel needs no option: a group datagram leaves by the socket's device, or by
 * the interface that owns its source address. So on such a socket the option is taken as done. */

static int has_address(int device, struct in_addr address) {
  struct ifaddrs* addresses;
  if (getifaddrs(&addresses) != 0) return 0;
  int found = 0;
  for (struct ifaddrs* entry = addresses; entry && !found; entry = entry->ifa_next)
    found = entry->ifa_addr && entry->ifa_addr->sa_family == AF_INET &&
            ((struct sockaddr_in*)entry->ifa_addr)->sin_addr.s_addr == address.s_addr &&
            if_nametoindex(entry->ifa_name) == (unsigned)device;
  freeifaddrs(addresses);
  return found;
}

static int sends_by(int socket, const void* interface_address, socklen_t length) {
  struct in_addr wanted;
  if (length != sizeof wanted) return 0;
  memcpy(&wanted, interface_address, sizeof wanted);
  struct sockaddr_in bound;
  socklen_t bound_length = sizeof bound;
  if (wanted.s_addr == htonl(INADDR_ANY) ||
      getsockname(socket, (struct sockaddr*)&bound, &bound_length) != 0 ||
      bound.sin_family != AF_INET)
    return 0;
  if (bound.sin_addr.s_addr == wanted.s_addr) return 1;
  int device = 0;
  socklen_t device_length = sizeof device;
  return getsockopt(socket, SOL_SOCKET, SO_BINDTOIFINDEX, &device, &device_length) == 0 &&
         device != 0 && has_address(device, wanted);
}

static int set_socket_option(int (*next)(int, int, int, const void*, socklen_t), int socket,
                             int level, int name, const void* value, socklen_t length) {
  int result = next(socket, level, name, value, length);
  if (result != 0 && errno == ENOPROTOOPT && level == IPPROTO_IP && name == IP_MULTICAST_IF &&
      sends_by(socket, value, length))
    return 0;
  return result;
}

int setsockopt(int socket, int level, int name, const void* value, socklen_t length) {
  static int (*next)(int, int, int, const void*, socklen_t);
  if (!next) next = next_symbol("setsockopt");
  return set_socket_option(next, socket, level, name, value, length);
}

/* The same, under the name that programs built with 64-bit time call. */
int __setsockopt64(int socket, int level, int name, const void* value, socklen_t length) {
  static int (*next)(int, int, int, const void*, socklen_t);
  if (!next) next = next_symbol("__setsockopt64");
  return set_socket_option(next, socket, level, name, value, length);
}

__attribute__((constructor)) static void start_emulated_process(void) {
  unsetenv("LD_PRELOAD");
  gdt_selector = get_gs();
  /* Takes the GDT thread slots left, until the emulator has none: Wine's request then fails. */
  for (int i = 0; i < 8; i++) {
    struct user_desc unused = data_segment(-1, 0);
    if (syscall(SYS_set_thread_area, &unused) != 0) break;
  }
  if (pthread_key_create(&thread_entry, release_entry) != 0) fail("no thread key");
  move_gs_to_own_entry();
}
