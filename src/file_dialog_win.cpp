// SPDX-License-Identifier: MIT
#include "file_dialog.h"
#include "system_message_win.h"

#include <QCoreApplication>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>
#include <windows.h>
// The Common Item Dialog's interfaces; they need the types of windows.h first.
#include <shobjidl.h>

using namespace Qt::Literals::StringLiterals;

namespace {

struct ComRelease
{
    void operator()(IUnknown *object) const { object->Release(); }
};
template<typename Interface> using ComPointer = std::unique_ptr<Interface, ComRelease>;

// Qt has normally entered a single-threaded apartment on the GUI thread already; entering it
// again only counts one more use, which the destructor gives back.
class ComApartment
{
public:
    ComApartment() : result(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) { }
    ~ComApartment()
    {
        if (SUCCEEDED(result))
            CoUninitialize();
    }
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

    const HRESULT result;
};

const wchar_t *wide(const QString &text)
{
    return reinterpret_cast<const wchar_t *>(text.utf16());
}

FileChoice failure(HRESULT result)
{
    return { {}, system_message(static_cast<unsigned long>(result)) };
}

// Windows' own dialog, called directly: Qt's wrapper around it would turn the backslashes of
// the path it returns into "/".
FileChoice ask_with_windows_dialog(QWidget &parent)
{
    const ComApartment apartment;
    if (FAILED(apartment.result) && apartment.result != RPC_E_CHANGED_MODE)
        return failure(apartment.result);
    IFileOpenDialog *created = nullptr;
    HRESULT result = CoCreateInstance(
        CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&created));
    if (FAILED(result))
        return failure(result);
    const ComPointer<IFileOpenDialog> dialog(created);

    // Windows shows the names as given and separates a filter's patterns with ";".
    std::vector<QString> names;
    std::vector<QString> patterns;
    for (const FileTypeFilter &filter : file_type_filters()) {
        names.push_back(filter.name + u" ("_s + filter.patterns + u')');
        patterns.push_back(QString(filter.patterns).replace(u' ', u';'));
    }
    std::vector<COMDLG_FILTERSPEC> file_types;
    for (std::size_t i = 0; i < names.size(); ++i)
        file_types.push_back({ wide(names[i]), wide(patterns[i]) });

    const QString title = file_dialog_title();
    FILEOPENDIALOGOPTIONS options = 0;
    if (FAILED(result = dialog->GetOptions(&options))
        || FAILED(result = dialog->SetOptions(
                      options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST))
        || FAILED(result = dialog->SetTitle(wide(title)))
        || FAILED(result = dialog->SetFileTypes(UINT(file_types.size()), file_types.data()))
        || FAILED(result = dialog->SetFileTypeIndex(1)))
        return failure(result);

    const auto owner = reinterpret_cast<HWND>(parent.window()->winId());
    result = dialog->Show(owner);
    if (result == HRESULT_FROM_WIN32(ERROR_CANCELLED))
        return {};
    if (FAILED(result))
        return failure(result);

    IShellItem *chosen_item = nullptr;
    if (FAILED(result = dialog->GetResult(&chosen_item)))
        return failure(result);
    const ComPointer<IShellItem> chosen(chosen_item);
    wchar_t *path = nullptr;
    if (FAILED(result = chosen->GetDisplayName(SIGDN_FILESYSPATH, &path)))
        return failure(result);
    FileChoice choice { QString::fromWCharArray(path), {} };
    CoTaskMemFree(path);
    return choice;
}

} // namespace

FileChoice ask_for_file(QWidget &parent)
{
    if (QCoreApplication::testAttribute(Qt::AA_DontUseNativeDialogs))
        return ask_with_qt_dialog(parent);
    return ask_with_windows_dialog(parent);
}
