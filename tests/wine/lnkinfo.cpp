// Test helper: loads a shell link through COM and prints what it holds:
// "hotkey=0x%04X", "path=%s", "workdir=%s", one a line. Exit status 1 when
// the link cannot be loaded.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) return 2;
    CoInitialize(nullptr);
    IShellLinkA *link = nullptr;
    IPersistFile *file = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                reinterpret_cast<void **>(&link))) ||
        FAILED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&file))))
        return 1;
    WCHAR w[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, argv[1], -1, w, MAX_PATH);
    if (FAILED(file->Load(w, STGM_READ))) return 1;
    WORD hotkey = 0;
    link->GetHotkey(&hotkey);
    char path[MAX_PATH] = "", dir[MAX_PATH] = "";
    link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH);
    link->GetWorkingDirectory(dir, MAX_PATH);
    std::printf("hotkey=0x%04X\npath=%s\nworkdir=%s\n", hotkey, path, dir);
    file->Release();
    link->Release();
    return 0;
}
