#pragma once
// The documents of a master or of a house: a name from the installation's
// list, a date no later than the server's, a number; the stamp, the history
// of an edit or a delete, and the list in a workbook. A screen names its
// columns' prefix ("DM", "DH"), its query and the list of names it offers,
// and ends its constructor with registerTexts().
#include "trucking/ListaMaster.h"

#include <QStringList>

class QProgressBar;
class QToolButton;

namespace ui {
class DBComboBox;
class DBEdit;
} // namespace ui

class TF_ListaDocumentos : public TF_ListaMaster {
    Q_OBJECT
public:
    TF_ListaDocumentos(QWidget* owner, const char* nome, const Lista& lista, const char* nomeLista,
                       QStringList (*nomes)());

    ui::DBComboBox* DBCB_Nome; // the installation's names, no free typing
    ui::DBEdit* DBE_Data;
    ui::DBEdit* DBE_Numero;
    QToolButton* SB_Excel;
    QProgressBar* ProgressBar1;
    // The workbook the last export wrote.
    QString ArquivoExcel;

    void FormShow() override;
    // A date later than the server's today is refused.
    bool ConfereData();
    bool ConfereNome();
    void SB_ExcelClick();
    void ExportaExcel();

protected:
    bool ConfereCampos() override;
    // "Deletar:" and the document's name, date and number, filed under the
    // key of the list's history with the suffix "Del".
    void GravaExclusao() override;
    QString coluna(const char* nome) const;

private:
    QStringList (*nomes_)();
};
