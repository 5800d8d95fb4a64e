#include "trucking/U_TruckDoc_Master.h"

#include "company/U_EndNomes.h"
#include "data/U_DM_Serv.h"
#include "history/History.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/excel/ListExport.h"
#include "platform/excel/Workbook.h"
#include "platform/text/Format.h"
#include "platform/ui/DBComboBox.h"
#include "platform/ui/DBEdit.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Modal.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/OneRowScreen.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "trucking/U_DM_Truck.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

using namespace Qt::StringLiterals;
using ui::named;

namespace {

db::Query& documentos()
{
    return session().truck().qyDocMas;
}

constexpr int kUltimaColuna = 16; // P

QString dataDocumento(db::Query& q)
{
    const QDate d = q.fieldByName(u"DM_Data"_s).asDate();
    return d.isValid() ? text::formatDate(d) : QString();
}

} // namespace

TF_TruckDoc_Master::TF_TruckDoc_Master(QWidget* owner)
    : TF_ListaMaster(owner, "F_TruckDoc_Master",
                     {&documentos(), &session().truck().DS_DocMas, &session().truck().ModoDocMas, u"DM"_s,
                      u"DM_MasterCod"_s, u"S_DocMaster"_s, u"U_TruckDoc_Master"_s})
{
    setWindowTitle(u"Documentação"_s);
    db::DataSource* fonte = &session().truck().DS_DocMas;
    DBGrid1->setColumns({Coluna("DM_Nome", "Nome", 150), Coluna("DM_Data", "Data", 80, "dd/MM/yyyy"),
                         Coluna("DM_Numero", "Número", 150)});

    DBCB_DocMas = named(new ui::DBComboBox(Conteudo), "DBCB_DocMas");
    DBCB_DocMas->setDataSource(fonte);
    DBCB_DocMas->setDataField(u"DM_Nome"_s);
    DBE_Data = named(new ui::DBEdit(Conteudo), "DBE_Data");
    DBE_Data->setDataSource(fonte);
    DBE_Data->setDataField(u"DM_Data"_s);
    DBE_Data->setDisplayFormat(u"dd/MM/yyyy"_s);
    DBE_Numero = named(new ui::DBEdit(Conteudo), "DBE_Numero");
    DBE_Numero->setDataSource(fonte);
    DBE_Numero->setDataField(u"DM_Numero"_s);
    const std::pair<const char*, QWidget*> campos[] = {
        {"Nome", DBCB_DocMas}, {"Data", DBE_Data}, {"Número", DBE_Numero}};
    int linha = 0;
    for (const auto& [rotulo, controle] : campos) {
        Campos->addWidget(new QLabel(QString::fromUtf8(rotulo), Conteudo), linha, 0);
        Campos->addWidget(controle, linha++, 1);
    }
    Campos->setRowStretch(linha, 1);

    SB_Excel = ui::textButton(Panel1, "SB_Excel", u"Excel"_s, u"Excel"_s);
    poeNaBarra(SB_Excel);
    ProgressBar1 = named(new QProgressBar(this), "ProgressBar1");
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setValue(0);
    Campos->addWidget(ProgressBar1, linha + 1, 0, 1, 2);
    connect(SB_Excel, &QToolButton::clicked, this, ui::guard([this] { SB_ExcelClick(); }));
    registerTexts();
}

void TF_TruckDoc_Master::FormShow()
{
    // The kinds are read afresh each time, so a changed installation list shows.
    DBCB_DocMas->setEntries(TF_EndNomes().CB_DocMas);
    TF_ListaMaster::FormShow();
}

bool TF_TruckDoc_Master::ConfereCampos()
{
    // The date is tested first: with both wrong, only its message shows.
    return ConfereData() && ConfereNome();
}

bool TF_TruckDoc_Master::ConfereData()
{
    PegaDataServidor();
    const QDate data = documentos().fieldByName(u"DM_Data"_s).asDate();
    if (data.isValid() && data > session().constantes().HojeServidor) {
        MD.execute(Tr(u"Data"_s) + u" "_s + Tr(u"Documento"_s) + u" "_s + Tr(u"maior que"_s) + u" "_s + Tr(u"Hoje"_s),
                   ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

bool TF_TruckDoc_Master::ConfereNome()
{
    if (documentos().fieldByName(u"DM_Nome"_s).asString().isEmpty()) {
        MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Nome"_s), ui::mkError, PegaIdioma());
        return false;
    }
    return true;
}

void TF_TruckDoc_Master::GravaExclusao()
{
    db::Query& q = documentos();
    const QStringList linhas{Tr(u"Deletar"_s) + u":"_s, q.fieldByName(u"DM_Nome"_s).asString() + u"  "_s
                                                             + dataDocumento(q) + u"  "_s
                                                             + q.fieldByName(u"DM_Numero"_s).asString()};
    history::GravaAlteracaoArquivo(*this, QString::number(CodigoMaster()), u"U_TruckDoc_MasterDel"_s, linhas);
}

void TF_TruckDoc_Master::SB_ExcelClick()
{
    // The button, the bar and the list come back whatever way the export
    // ends, and the list stands on its first document again.
    excel::ListExport exporta({SB_Excel, ProgressBar1, DBGrid1, &documentos(), excel::RowAfter::First});
    excel::writeOrSay(MD, [&] {
        exporta.countRows(L_Qte->text().toInt());
        ExportaExcel();
    });
}

void TF_TruckDoc_Master::ExportaExcel()
{
    db::Query& q = documentos();
    excel::Workbook book;
    excel::Sheet& sheet = book.activeSheet();
    sheet.cell(1, 1).setValue(windowTitle());
    const QString titulos[] = {u"Nome"_s, u"Data"_s, u"Número"_s};
    for (int c = 0; c < 3; ++c)
        sheet.cell(3, c + 1).setValue(Tr(titulos[c]));
    int linha = 3;
    for (q.first(); !q.eof(); q.next()) {
        ++linha;
        const QString valores[] = {q.fieldByName(u"DM_Nome"_s).asString(), dataDocumento(q),
                                   q.fieldByName(u"DM_Numero"_s).asString()};
        for (int c = 0; c < 3; ++c)
            sheet.cell(linha, c + 1).setNumberFormat(u"@"_s).setValue(valores[c]);
        ProgressBar1->setValue(ProgressBar1->value() + 1);
    }
    excel::styleList(sheet, sheet.range(1, 1, 2, kUltimaColuna), sheet.range(3, 1, 3, kUltimaColuna), linha + 2);
    ArquivoExcel = book.saveAndOpen(session().settings(), windowTitle());
}

bool AbreDocMaster(QWidget& owner)
{
    // In the order they were recorded.
    return AbreListaMaster<TF_TruckDoc_Master>(
        owner, documentos(),
        {u"SELECT * from S_DocMaster"_s, u"where DM_MasterCod = :pp1"_s, u"ORDER BY DM_Codigo"_s},
        u"Documentação"_s);
}

namespace {

int codigoHouse()
{
    return db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
}

} // namespace

bool AbreDocHouse(QWidget& owner)
{
    db::Query& h = session().serv().qyServ;
    db::Query& d = session().serv().qyDocHou;
    FechaLista fecha{d};
    if (!PreparaLista(h, codigoHouse(), d, {u"SELECT * from S_DocHouse"_s, u"where DH_HouseCod = :pp1"_s}))
        return false;
    openScreen(u"TF_ReservaDoc_House"_s,
               {{u"Caption"_s, u"House "_s + db::currentText(h, u"Sv_Referencia"_s) + u" - "_s + Tr(u"Documentação"_s)}},
               &owner);
    return true;
}

int ContaDocMaster()
{
    return ContaLinhas(u"SELECT Count(0) as Qte from S_DocMaster\nwhere DM_MasterCod = :pp1"_s,
                       TF_ListaMaster::CodigoMaster());
}

int ContaDocHouse()
{
    return ContaLinhas(u"SELECT Count(0) as Qte from S_DocHouse\nwhere DH_HouseCod = :pp1"_s, codigoHouse());
}

QToolButton* BotaoDocMaster(QWidget& editor, QWidget* pai)
{
    return BotaoContador(editor, pai, "SB_DocMas", u"Documentos"_s, ContaDocMaster,
                         [](QWidget& e) { AbreDocMaster(e); }, &session().truck().DS_Master);
}

QToolButton* BotaoDocHouse(QWidget& editor, QWidget* pai)
{
    return BotaoContador(editor, pai, "SB_DocHouse", u"Documentos"_s, ContaDocHouse,
                         [](QWidget& e) { AbreDocHouse(e); }, &session().serv().DS_Serv);
}
