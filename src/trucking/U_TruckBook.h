#pragma once
// The master's book: the houses of the master current in TDM_Truck.qyMaster
// with their destination's terminal, and a workbook of the whole master (the
// company header, the city and date, the column captions, one block per
// destination with its houses, goods lines and NCM codes and the
// destination's totals, the company and the user's signature at the foot),
// saved into the export folder and opened with the desktop.
//
// The export reads the master through queries of its own: the editor behind
// keeps its house list and current house, whatever way the export ends.
#include "platform/db/DataSource.h"
#include "platform/db/Query.h"
#include "platform/ui/Form.h"
#include "platform/ui/MessageDlg.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

class QGroupBox;
class QLabel;
class QProgressBar;
class QToolButton;
namespace excel {
class Sheet;
class Workbook;
} // namespace excel
namespace ui {
class DBEdit;
class DBGrid;
} // namespace ui

// What the body of the book shows of a master, read before anything is
// written: its destinations in order, each with its houses, each house with
// its goods lines, each line with its NCM codes.
struct BookLinha {
    double volume = 0, pesoBruto = 0, pesoLiquido = 0, cubagem = 0;
    QString fatura;
    double valorFOB = 0, valorCIF = 0;
    int moedaFOB = 0, moedaCIF = 0;
    QString descricao;
    QStringList ncm;
};

struct BookHouse {
    QString clienteFanta, clienteCgc, li;
    std::vector<BookLinha> linhas;
};

struct BookDestino {
    QString terminal;
    std::vector<BookHouse> houses;
};

struct BookMaster {
    std::vector<BookDestino> destinos;
    // The symbols of the active currencies by code.
    std::map<int, QString> siglas;
};

// Reads master `codigo`: its destinations, the houses that point to each, the
// clients' tax ids, the goods lines and their NCM codes, in a few statements.
BookMaster LeBookMaster(int codigo);

// Writes the destination blocks from row 14 on and answers the row three
// below the last total row (14 without destinations); `casa` is called once
// per house written.
int EscreveDestinosBook(excel::Sheet& sheet, const BookMaster& master, const std::function<void()>& casa = nullptr);

class TF_TruckBook : public ui::Form {
    Q_OBJECT
public:
    explicit TF_TruckBook(QWidget* owner = nullptr);
    ~TF_TruckBook() override;

    db::Query qyBook;
    db::DataSource DS_Book;
    ui::DBGrid* DBGrid1;
    QGroupBox* GB_Master;
    ui::DBEdit* DBText11; // Mat_RefMaster
    QLabel* Label36;      // "Número Doc"
    ui::DBEdit* DBEdit22; // Mat_NrMaster
    QToolButton* SB_Excel;
    QToolButton* SB_Fechar;
    QProgressBar* ProgressBar1;
    ui::MessageDlg MD;

    // The houses counted for the progress bar.
    int QtdeHouses = 0;
    // The file of the last book saved; empty until one is.
    QString ArquivoExcel;

    void FormShow() override;
    void SB_ExcelClick();
    void SB_FecharClick();
    // The master's houses counted into QtdeHouses.
    void ContaHouses();
    // The whole book of the current master into `book`.
    void MontaBook(excel::Workbook& book);

private:
    int CodigoMaster() const;
    // True when every house of the list has a terminal; otherwise the
    // notice, and the list back on its first row.
    bool ConfereTerminais();
};

// The editor's "Book" button: with the master browsing a saved row, the book
// screen shown modally, owned by `owner`. True when it was shown.
bool AbreBookMaster(QWidget& owner);

// The editor's "Book" button (SB_ExcelBook), made on `pai`: each click runs
// AbreBookMaster for `editor`.
QToolButton* BotaoBookMaster(QWidget& editor, QWidget* pai);
