/*
** The portable half of the temporary files' names: whose they are (host and
** process), and which of them the start-up sweep may remove.
*/
#pragma once

#include <cstdint>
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
