#pragma once

// The per-user Run entry named name; Probe also rewrites an entry whose text differs.
int ProbeAutostart(const wchar_t* name);
int EnableAutostart(const wchar_t* name);
int DisableAutostart(const wchar_t* name);
