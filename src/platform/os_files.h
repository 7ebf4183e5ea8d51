/*
** The portable half of the temporary files' names (whose they are, host and
** process, and which of them the start-up sweep may remove) and of the wait
** for a lock that another run or computer holds.
*/
#pragma once

#include <cstdint>
#include <functional>
#include <string>

/* A host name as temporary file names carry it: letters, digits and '-'
** kept, every other byte '_' (no '.', which separates the name's parts), at
** most 32 of them; "host" when there is none. */
std::string os_name_host(const std::string &raw);

/* "<path>.tmp.<host>.<pid>.<random>", `random` as 8 hexadecimal digits. */
std::string os_temp_name(const std::string &path, const std::string &host, unsigned long pid,
                         std::uint32_t random);

/* A random number for a temporary name. */
std::uint32_t os_temp_random();

/* The owner of a temporary file, as its name tells it. */
struct TempOwner {
    std::string host;
    unsigned long pid = 0;
};

/* Whether the file name `name` has exactly the form os_temp_name gives
** (a name before ".tmp", a host of os_name_host's characters, a process id
** of decimal digits without a leading zero, 8 lowercase hexadecimal
** digits); *owner is then its host and process id. */
bool os_parse_temp_name(const std::string &name, TempOwner *owner);

/* Whether the sweep removes a temporary file of `owner`, `age` seconds old,
** found by the process `self` on the host `host`: one of this host whose
** process has ended (`owner_gone`), or any older than a day (another host's,
** which this one cannot ask about, or one whose process id has been
** reused). Never by the process id alone. */
bool os_temp_is_stale(const TempOwner &owner, const std::string &host, unsigned long self,
                      bool owner_gone, double age);

/* How long a write waits for a lock that another run or computer holds
** before it gives up: PLAT_LOCK_WAIT_MS, or MIPA_LOCK_WAIT_MS for tests. */
int os_lock_wait_ms();

/* Calls `try_lock` (0 when it took the lock, -1 while another holds it, any
** other value an error code) every 20 ms until it answers other than -1, or
** until `wait_ms` have passed (wait_ms < 0: without end). Once it has waited
** PLAT_LOCK_NOTICE_MS for `path`, the notice of plat_set_lock_notice is
** told. Returns the last answer. */
int os_wait_for_lock(const std::string &path, int wait_ms, const std::function<int()> &try_lock);
