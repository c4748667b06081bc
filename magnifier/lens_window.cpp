#include "magnifier/lens.h"

CRevEzid g_lens;

CRevEzid::CRevEzid()
    : m_screenW(GetSystemMetrics(SM_CXSCREEN)), m_screenH(GetSystemMetrics(SM_CYSCREEN)) {}

CRevEzid::~CRevEzid() = default;

// The lens window itself is not built yet: these do nothing.
HWND CRevEzid::Create(int, int, float, HWND) { return nullptr; }
LRESULT CALLBACK CRevEzid::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    return DefWindowProcW(window, message, wParam, lParam);
}
LRESULT CRevEzid::OnMessage(UINT, WPARAM, LPARAM) { return 0; }
void CRevEzid::SetMode(int) {}
void CRevEzid::RequestMode(int) {}
void CRevEzid::CycleMode() {}
int CRevEzid::Show() { return 0; }
void CRevEzid::Hide() {}
void CRevEzid::ApplyBorder() {}
void CRevEzid::Tick(int) {}
int CRevEzid::ComputeGeometry(RECT&, RECT&, const POINT*) { return 1; }
void CRevEzid::GetFrameOffsets(int& left, int& top) { left = top = 0; }
void CRevEzid::SetSize(SIZE, int, int, int) {}
void CRevEzid::ToggleFullScreen() {}
void CRevEzid::ApplyZoom() {}
void CRevEzid::StepZoom(int) {}
int CRevEzid::OnKey(WPARAM) { return 0; }
