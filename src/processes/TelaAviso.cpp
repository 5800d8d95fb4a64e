/*
 * Drives a notice screen from the moment it opens to the history row that records each output.
 * Opening fills the destination names, enables the boxes whose data exists, sets the translated
 * captions and then lets the concrete notice add its own. A print or PDF run checks the ticked
 * boxes, creates a layout and fills it through the notice's hooks, while an e-mail run gathers the
 * same steps as text lines. The string Saida decides where those steps write, so it has to be set
 * before any of them runs. E_GravaHist plays the same part for the history row.
 */
#include "processes/TelaAviso.h"

#include "calendar/U_Periodo.h"
#include "company/U_EndNomes.h"
#include "company/U_Endereco.h"
#include "data/Slots.h"
#include "data/U_DM_Serv.h"
#include "documents/Documents.h"
#include "platform/db/Lookup.h"
#include "platform/db/Query.h"
#include "platform/db/Sql.h"
#include "platform/text/DateWords.h"
#include "platform/text/Format.h"
#include "platform/ui/ButtonOffWhile.h"
#include "platform/ui/Guard.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Screens.h"
#include "platform/ui/Widgets.h"
#include "session/Session.h"
#include "session/U_Constantes.h"
#include "session/U_Funcao.h"
#include "data/U_DM_Truck.h"

#include <QCheckBox>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using ui::named;

namespace aviso {

namespace {

// Looks for a line edit with this object name first, then for a plain text edit. A name that
// matches neither gives an empty string, so the caller cannot tell a missing field from an empty
// one.
QString textoDe(QWidget& tela, const char* nome)
{
    if (auto* e = tela.findChild<QLineEdit*>(QLatin1String(nome)))
        return e->text();
    if (auto* p = tela.findChild<QPlainTextEdit*>(QLatin1String(nome)))
        return p->toPlainText();
    return {};
}

} // namespace

// Returns the reference part alone; SB_PDFClick sets the "Truck_" prefix separately. A reference
// without a letter or digit gives an empty result.
QString NomeArquivoAviso(const QString& referencia)
{
    // Only letters and digits stay: a reference can never climb out of the
    // notices folder nor name another one.
    QString limpo;
    // The filter runs on whatever TiraPontuacao returns, so the result does not depend on which
    // characters that call removes. Accented letters count as letters and stay.
    for (const QChar ch : TiraPontuacao(referencia))
        if (ch.isLetterOrNumber())
            limpo += ch;
    return limpo;
}

QStringList LinhasTexto(const QString& texto)
{
    // Splitting an empty string would give one empty line, so that case is handled apart. Blank
    // lines inside a text are kept: "a\n\nb" gives three entries.
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

// A field's label on the notice: its caption and one colon, which some
// captions already end with.
QString RotuloCampo(const QString& legenda)
{
    return legenda.endsWith(u':') ? legenda : legenda + u":"_s;
}

// The day has no leading zero, two spaces stand on each side of the month and one space ends the
// text. The 5th of a month in 2024 gives the weekday, then ", 5  ", the month name and "  2024 ".
QString DataPorExtenso(const QDate& data, int idioma)
{
    // An invalid date, which is how SemDataVazia reports "no date", prints as nothing.
    if (!data.isValid())
        return {};
    return text::weekdayName(data, idioma) + u", "_s + QString::number(data.day()) + u"  "_s
           + text::monthName(data, idioma) + u"  "_s + QString::number(data.year()) + u" "_s;
}

PainelAviso::PainelAviso(QWidget* tela)
{
    Panel1 = named(new QFrame(tela), "Panel1");
    Panel1->setFrameShape(QFrame::Panel);
    // A plain frame takes no focus by default. This policy lets the panel receive it by Tab or
    // click, and the output handlers move the focus here before they start.
    Panel1->setFocusPolicy(Qt::StrongFocus);
    L_Tipo = named(new QLabel(Panel1), "L_Tipo");
    L_Tipo->setStyleSheet(u"font-weight: bold"_s);
    L_RefHouse = named(new QLabel(Panel1), "L_RefHouse");
    linha_ = new QHBoxLayout(Panel1);
    linha_->addWidget(L_Tipo);
    linha_->addWidget(L_RefHouse);
    // The stretch is added before any button, so the buttons made later by Botao line up at the
    // right edge while the labels stay at the left.
    linha_->addStretch();
}

QToolButton* PainelAviso::Botao(const char* name, const QString& texto)
{
    QToolButton* b = ui::textButton(Panel1, name, texto, texto);
    linha_->addWidget(b);
    return b;
}

LayoutAviso::LayoutAviso()
{
    RLReport1.creator = u"Kelmora do Brasil"_s;
}

void LayoutAviso::LimpaMemos()
{
    // Memos are filled by appending, so text left from an earlier fill would be printed again
    // above the new lines. Pointers the layout never set are null and are skipped, which lets a
    // notice leave out bands it does not need.
    for (report::Memo* m : {RLM_Tit1, RLM_Nom1, RLM_Tit2, RLM_Nom2, RLM_Nome, RLM_Valor, RLM_Moeda, RLM_Pgto, RLM_IVA,
                            RLM_M_Pre, RLM_M_Texto, Partes[0], Partes[1], Partes[2], Titulos[0], Titulos[1],
                            Titulos[2]})
        if (m)
            m->clear();
}

// Sets the logo, the company lines and the title, but not L_ExpImpNac or L_Data. CabecalhoAviso
// writes to both without a null test, so the notice's layout has to create them itself.
report::Band& LayoutAviso::CabecalhoEmpresa(double altura)
{
    const double w = RLReport1.bandWidth();
    report::Band& cab = RLReport1.pageHeader(altura);
    // Placed as every company header; filled by CabecalhoAviso.
    const documents::CompanyHeader empresa(cab);
    RL_Image = empresa.RLImage1;
    RL_Razao = empresa.RL_Empre;
    L_End1 = empresa.RL_End1;
    L_End2 = empresa.RL_End2;
    L_End3 = empresa.RL_End3;
    L_Titulo = &cab.label(0, 96, QString(), report::Align::Center, w).fixedBox(w).font(14, true);
    return cab;
}

// Two label and value pairs side by side: Tit1 and Nom1 serve column 1, Tit2 and Nom2 serve column
// 2. Label and value match only by line number, so anything added to one memo of a pair needs a
// line in the other.
void LayoutAviso::BandaCampos()
{
    report::Band& campos = RLReport1.detail(24);
    RLM_Tit1 = &campos.memo(8, 4, 150, 16).font(10, true);
    RLM_Nom1 = &campos.memo(160, 4, 200, 16);
    RLM_Tit2 = &campos.memo(365, 4, 150, 16, report::Align::Right).font(10, true);
    RLM_Nom2 = &campos.memo(520, 4, 190, 16);
}

// One charge is spread over five memos and held together only by its line number. Each listed
// charge must therefore add one line to all five, even when its text is empty.
void LayoutAviso::BandaCobranca()
{
    BandaTaxas = &RLReport1.detail(24);
    RLM_Nome = &BandaTaxas->memo(8, 4, 250, 16);
    RLM_Valor = &BandaTaxas->memo(260, 4, 110, 16, report::Align::Right);
    RLM_Moeda = &BandaTaxas->memo(380, 4, 50, 16);
    RLM_Pgto = &BandaTaxas->memo(440, 4, 90, 16);
    RLM_IVA = &BandaTaxas->memo(540, 4, 170, 16);
}

void LayoutAviso::BandaTextoFinal()
{
    RLM_M_Texto = &RLReport1.detail(24).memo(8, 8, 700, 16);
}

void LayoutAviso::BandaAssinatura()
{
    report::Band& fim = RLReport1.summary(96);
    fim.caption(8, 16, u"Atenciosamente,"_s);
    RL_Ass1 = &fim.label(8, 40).fixedBox(400);
    RL_Ass2 = &fim.label(8, 56).fixedBox(400);
    RL_Ass3 = &fim.label(8, 72).fixedBox(400);
}

// The order matters: the field boxes need GB_House, and the subject boxes need both GB_Assunto and
// its layout. Only the boxes are created here; their enabling waits for FormShow, when the data is
// read.
TelaAviso::TelaAviso(QWidget* owner, const char* name, const QString& caption)
    : ui::Form(owner, name, caption)
{
    // The helper object ends with the constructor, but its widgets are children of the screen and
    // live on, so copying the pointers is enough.
    PainelAviso painel(this);
    Panel1 = painel.Panel1;
    L_Tipo = painel.L_Tipo;
    L_RefHouse = painel.L_RefHouse;
    SB_Print = painel.Botao("SB_Print", u"Impressão"_s);
    SB_PDF = painel.Botao("SB_PDF", u"PDF"_s);
    SB_EMail = painel.Botao("SB_EMail", u"E-mail"_s);
    SB_Fechar = painel.Botao("SB_Fechar", u"Fechar"_s);

    GB_House = named(new QGroupBox(u"House:"_s, this), "GB_House");
    CriaCampos();

    RG_PpCc = new ui::RadioGroup(u"RG_PpCc"_s, u"Valores"_s, {u"PREPAID"_s, u"COLLECT"_s, u"ALL"_s}, 3, this);
    RG_PpCc->setItemIndex(2);
    GB_Assunto = named(new QGroupBox(u"Assunto (E-mail)"_s, this), "GB_Assunto");
    assuntosBox_ = new QVBoxLayout(GB_Assunto);
    // These helpers build functions that read the field when called, not now, so the value is the
    // one of the current row at output time. They keep only the pointer to the name, which must
    // therefore be a string literal or live as long.
    auto serv = [](const char* c) { return [c] { return Servico(c); }; };
    auto mat = [](const char* c) { return [c] { return Master(c); }; };
    CB_ASS_RefMas = NovoAssunto("CB_ASS_RefMas", u"Ref. Master"_s, {}, mat("Mat_RefMaster"));
    CB_ASS_DocMas = NovoAssunto("CB_ASS_DocMas", u"Número Doc Master"_s, {}, mat("Mat_NrMaster"));
    // This subject box has a label function of its own, so the word is translated when the subject
    // is built. The other three pass none and use their caption as it then stands.
    CB_ASS_Cliente = NovoAssunto("CB_ASS_Cliente", u"Cliente"_s, [] { return Tr(u"Cliente"_s); },
                                 serv("Sv_ClienteFanta"));
    CB_ASS_RefCli = NovoAssunto("CB_ASS_RefCli", u"Ref. Cliente"_s, {}, serv("Sv_ClienteRef"));
    RG_Msg = new ui::RadioGroup(u"RG_Msg"_s, u"E-Mail"_s, {u"Detalhe Corpo da Mensagem"_s, u"Incluir Anexo"_s}, 1,
                                this);
    RG_Msg->setItemIndex(1);

    // Hidden working field: the output handlers store "print" or "email" in it and
    // GravaHistoricoAviso reads it to choose the kind of row.
    E_GravaHist = named(new QLineEdit(this), "E_GravaHist");
    E_GravaHist->hide();
    MemoGeral = named(new QPlainTextEdit(this), "MemoGeral");
    MemoGeral->hide();

    auto* direita = new QVBoxLayout;
    direita->addWidget(RG_PpCc);
    direita->addWidget(GB_Assunto);
    direita->addWidget(RG_Msg);
    direita->addStretch();
    auto* meio = new QHBoxLayout;
    meio->addWidget(GB_House, 1);
    meio->addLayout(direita);
    auto* box = new QVBoxLayout(this);
    box->addWidget(Panel1);
    box->addLayout(meio, 1);

    // The clicked signal does not fire on setChecked, so changing this box from code leaves the
    // field boxes alone.
    connect(CB_Todos, &QCheckBox::clicked, this, ui::guard([this] { CB_TodosClick(); }));
    connect(SB_Print, &QToolButton::clicked, this, ui::guard([this] { SB_PrintClick(); }));
    connect(SB_PDF, &QToolButton::clicked, this, ui::guard([this] { SB_PDFClick(); }));
    connect(SB_EMail, &QToolButton::clicked, this, ui::guard([this] { SB_EMailClick(); }));
    connect(SB_Fechar, &QToolButton::clicked, this, [this] { close(); });
}

TelaAviso::~TelaAviso() = default;

QString TelaAviso::Servico(const char* campo)
{
    return db::currentText(session().serv().qyServ, QLatin1String(campo));
}

QString TelaAviso::Master(const char* campo)
{
    return db::currentText(session().truck().qyMaster, QLatin1String(campo));
}

QDate SemDataVazia(const QDate& data)
{
    // The zero date and anything up to the empty date mean "no date".
    return db::dateSet(data) ? data : QDate();
}

// A master query that is not open gives an invalid date and the field is not looked up. An empty
// date stored in the field gives the same result.
QDate TelaAviso::DataMaster(const char* campo)
{
    db::Query& m = session().truck().qyMaster;
    return SemDataVazia(m.active() ? m.fieldByName(QLatin1String(campo)).asDate() : QDate());
}

// The position in Campos fixes both the place on screen and the order of the lines in the output.
// A box with coluna 1 or 2 must bring a callable valor, because LinhasCampos calls it without a
// test; a box with coluna 0 may pass an empty one.
QCheckBox* TelaAviso::NovoCampo(const char* name, const QString& caption, int coluna, bool conta,
                                std::function<bool()> habilitado, std::function<QString()> valor)
{
    auto* b = named(new QCheckBox(caption, camposBox_), name);
    auto* grade = static_cast<QGridLayout*>(camposBox_->layout());
    const int n = int(Campos.size());
    // Boxes run down 11 rows and then start the next grid column. Box number 13, counting from 0,
    // lands in row 2 of column 1.
    grade->addWidget(b, n % 11, n / 11);
    Campos.push_back({b, coluna, conta, std::move(habilitado), std::move(valor)});
    return b;
}

// The order of these calls is the order of the field lines on the notice, which differs from the
// printed column given by the third argument. Each box carries one function that says whether
// there is data and one that fetches it.
void TelaAviso::CriaCampos()
{
    camposBox_ = GB_House;
    new QGridLayout(GB_House);
    auto serv = [](const char* c) { return [c] { return Servico(c); }; };
    auto mat = [](const char* c) { return [c] { return Master(c); }; };
    auto temServ = [](const char* c) { return [c] { return !Servico(c).isEmpty(); }; };
    auto temMat = [](const char* c) { return [c] { return !Master(c).isEmpty(); }; };
    // Places and carriers are tested by their code but printed by their name: a code of 0 disables
    // the box whatever the name field holds.
    auto codMat = [](const char* c) {
        return [c] { return db::currentValue(session().truck().qyMaster, QLatin1String(c)).toInt() != 0; };
    };
    auto numServ = [](const char* c) {
        return [c] { return db::currentFloat(session().serv().qyServ, QLatin1String(c)) != 0; };
    };
    // Joins the formatted number and its unit, which brings its own leading spaces. Only the
    // pointers are captured, so the three arguments must be literals.
    auto numero = [](const char* c, const char* mascara, const char* unidade) {
        return [=] {
            return text::formatFloat(QLatin1String(mascara), db::currentFloat(session().serv().qyServ, QLatin1String(c)))
                   + QLatin1String(unidade);
        };
    };
    CB_Cliente = NovoCampo("CB_Cliente", u"Cliente"_s, 1, true, temServ("Sv_ClienteFanta"), serv("Sv_ClienteFanta"));
    CB_RefCli = NovoCampo("CB_RefCli", u"Ref. Cliente"_s, 1, true, temServ("Sv_ClienteRef"), serv("Sv_ClienteRef"));
    CB_Shipper = NovoCampo("CB_Shipper", u"Exportador"_s, 1, false, temServ("Sv_ExportaNome"), serv("Sv_ExportaNome"));
    CB_Cnee = NovoCampo("CB_Cnee", u"Importador"_s, 1, false, temServ("Sv_ImportaNome"), serv("Sv_ImportaNome"));
    CB_RefHou = NovoCampo("CB_RefHou", u"Ref. House"_s, 1, true, temServ("Sv_Referencia"), serv("Sv_Referencia"));
    CB_DocHou = NovoCampo("CB_DocHou", u"Conhecimento"_s, 1, true, temServ("Sv_NrConhecimento"),
                          serv("Sv_NrConhecimento"));
    // The two destination boxes read members of the screen, not a query field. LeDestino has to
    // run before their functions are called.
    CB_DesPor = NovoCampo("CB_DesPor", u"Destino Porto"_s, 1, true, [this] { return !DestinoPorto.isEmpty(); },
                          [this] { return DestinoPorto; });
    CB_DesTerm = NovoCampo("CB_DesTerm", u"Destino Terminal"_s, 1, true, [this] { return !DestinoTerminal.isEmpty(); },
                           [this] { return DestinoTerminal; });
    CB_RefMas = NovoCampo("CB_RefMas", u"Ref. Master"_s, 2, true, temMat("Mat_RefMaster"), mat("Mat_RefMaster"));
    CB_DocMas = NovoCampo("CB_DocMas", u"Número Doc Master"_s, 2, true, temMat("Mat_NrMaster"), mat("Mat_NrMaster"));
    CB_OriPor = NovoCampo("CB_OriPor", u"Origem Porto"_s, 2, true, codMat("Mat_OriPortoCod"), mat("Mat_OriPortoNome"));
    CB_OriTerm = NovoCampo("CB_OriTerm", u"Origem Terminal"_s, 2, true, codMat("Mat_OriTermCod"),
                           mat("Mat_OriTermNome"));
    CB_Transp = NovoCampo("CB_Transp", u"Transportadora"_s, 2, true, codMat("Mat_OriTranspCod"),
                          mat("Mat_OriTranspNome"));
    // The caption already ends with a colon, so RotuloCampo leaves it as it is when the field line
    // is written.
    CB_RefTransp = NovoCampo("CB_RefTransp", u"Ref. / Nr. Doc:"_s, 2, true, temMat("Mat_NrDocForn"),
                             mat("Mat_NrDocForn"));
    CB_Peso = NovoCampo("CB_Peso", u"Peso"_s, 1, true, numServ("Sv_Peso"), numero("Sv_Peso", "###,###,##0.000", "  Kg"));
    CB_Cuba = NovoCampo("CB_Cuba", u"Cubagem"_s, 1, true, numServ("Sv_Cubagem"),
                        numero("Sv_Cubagem", "###,###,##0.000", "  M3"));
    CB_NrVol = NovoCampo("CB_NrVol", u"Nr. Volume"_s, 1, true, numServ("Sv_NrVol"), numero("Sv_NrVol", "###,###,##0", ""));
    CB_Incoterm = NovoCampo("CB_Incoterm", u"Incoterm"_s, 2, false, temServ("Sv_Incoterm"), serv("Sv_Incoterm"));
    // With coluna 0 these boxes write no field line; BlocosPartes tests the three party boxes by
    // name. They do not satisfy the field check either, so a notice with only details ticked is
    // refused.
    CB_ClienteDet = NovoCampo("CB_ClienteDet", u"Cliente (Detalhe)"_s, 0, false, temServ("Sv_ClienteFanta"), {});
    CB_ShipperDet = NovoCampo("CB_ShipperDet", u"Exportador (Detalhe)"_s, 0, false, temServ("Sv_ExportaNome"), {});
    CB_CneeDet = NovoCampo("CB_CneeDet", u"Importador (Detalhe)"_s, 0, false, temServ("Sv_ImportaNome"), {});
    CB_Valores = NovoCampo("CB_Valores", u"Valores House"_s, 0, false, [] { return true; }, {});
    CB_Todos = named(new QCheckBox(u"Todos"_s, GB_House), "CB_Todos");
    // The 22 shared boxes fill rows 0 to 10 of two grid columns, which leaves row 11 free for this
    // one. It stays out of Campos, so it is neither a field line nor touched by its own click
    // loop. Boxes a notice adds later start at row 0 of the third column.
    static_cast<QGridLayout*>(GB_House->layout())->addWidget(CB_Todos, 11, 0);
}

// The order of the calls is the order of the parts in the subject. An empty rotulo is allowed, but
// valor is called untested for each ticked box.
QCheckBox* TelaAviso::NovoAssunto(const char* name, const QString& caption, std::function<QString()> rotulo,
                                  std::function<QString()> valor)
{
    auto* b = named(new QCheckBox(caption, GB_Assunto), name);
    assuntosBox_->addWidget(b);
    Assuntos.push_back({b, std::move(rotulo), std::move(valor)});
    return b;
}

// These captions are more than screen text: LinhasCampos prints them as field labels and
// MontaAssuntoAviso may put them in the subject. Changing one changes the documents too.
void TelaAviso::Legendas()
{
    const QString cliente = Tr(u"Cliente"_s);
    const QString detalhe = u" ("_s + Tr(u"Detalhe"_s) + u")"_s;
    CB_DocMas->setText(Tr(u"Número"_s) + u" Doc Master"_s);
    CB_ASS_DocMas->setText(CB_DocMas->text());
    CB_OriPor->setText(Tr(u"Origem"_s) + u" "_s + Tr(u"Porto"_s));
    CB_OriTerm->setText(Tr(u"Origem"_s) + u" "_s + Tr(u"Terminal"_s));
    CB_DesPor->setText(Tr(u"Destino"_s) + u" "_s + Tr(u"Porto"_s));
    CB_DesTerm->setText(Tr(u"Destino"_s) + u" "_s + Tr(u"Terminal"_s));
    CB_RefCli->setText(u"Ref. "_s + cliente);
    CB_ASS_RefCli->setText(CB_RefCli->text());
    CB_NrVol->setText(u"Nr. "_s + Tr(u"Volume"_s));
    CB_Valores->setText(Tr(u"Valores"_s) + u" House"_s);
    CB_ClienteDet->setText(cliente + detalhe);
    CB_ShipperDet->setText(Tr(u"Exportador"_s) + detalhe);
    CB_CneeDet->setText(Tr(u"Importador"_s) + detalhe);
}

// Finds the destination row by the code held in the current house. When there is no such row both
// names become empty, which also clears the names of an earlier read and makes FormShow disable
// both boxes.
void TelaAviso::LeDestino()
{
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Det_TermDesNome, Det_PortoDesNome from S_TruckDestino"_s, u"where Det_Codigo = :pp1"_s};
    q.paramByName(u"pp1"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_CodDestino"_s).toInt());
    q.open();
    DestinoPorto = q.eof() ? QString() : q.fieldByName(u"Det_PortoDesNome"_s).asString();
    DestinoTerminal = q.eof() ? QString() : q.fieldByName(u"Det_TermDesNome"_s).asString();
    q.close();
}

void TelaAviso::FormShow()
{
    Panel1->setFocus();
    // Must come before the loop below, because two of the enabling functions test the names it
    // loads.
    LeDestino();
    for (const Campo& c : Campos)
        c.box->setEnabled(c.habilitado());
    // The two master subject boxes depend on the same data as their field boxes, so they copy the
    // state the loop has just set.
    CB_ASS_RefMas->setEnabled(CB_RefMas->isEnabled());
    CB_ASS_DocMas->setEnabled(CB_DocMas->isEnabled());
    Legendas();
    // Runs last, so a notice can still change the enabling and the captions set above.
    AbreAviso();
}

void TelaAviso::CB_TodosClick()
{
    const bool todos = CB_Todos->isChecked();
    // A disabled box is always cleared, even when all are being ticked, so no tick remains on a
    // field without data. Unticking clears every box.
    for (const Campo& c : Campos)
        c.box->setChecked(todos && c.box->isEnabled());
}

bool TelaAviso::Marcado(const QCheckBox* box) const
{
    // A box that is ticked but disabled does not count. Enabling can change without clearing the
    // tick, so the shared steps ask here and not the box itself.
    return box->isEnabled() && box->isChecked();
}

// One ticked box with conta set is enough. Exporter, importer, Incoterm, the detail boxes and the
// house values do not count: ticking only those shows the message and returns false.
bool TelaAviso::ConfereOpcoesAviso()
{
    for (const Campo& c : Campos)
        if (c.conta && Marcado(c.box))
            return true;
    MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Opção"_s), ui::mkInformation, PegaIdioma());
    return false;
}

bool TelaAviso::ConfereAssuntoAviso()
{
    for (const Assunto& a : Assuntos)
        if (Marcado(a.box))
            return true;
    MD.execute(Tr(u"Necessário"_s) + u" "_s + Tr(u"Assunto"_s), ui::mkInformation, PegaIdioma());
    return false;
}

// With the title "T" and only Ref. Master ticked, holding "M1", the result is "T  / Ref. Master:
// M1". The two spaces come from the title's trailing blank and the separator's leading one.
QString TelaAviso::MontaAssuntoAviso() const
{
    QString assunto = Titulo + u" "_s;
    for (const Assunto& a : Assuntos)
        if (Marcado(a.box))
            assunto += u" / "_s + RotuloCampo(a.rotulo ? a.rotulo() : a.box->text()) + u" "_s + a.valor();
    return assunto;
}

void TelaAviso::LinhaCorpo(const QString& linha)
{
    corpo_ << linha;
}

// In any mode but "email" the layout pointer is used without a test, so this may run only while
// Preenche is filling a layout. Any coluna other than 1 goes to the second pair of memos.
void TelaAviso::LinhaCampo(int coluna, const QString& rotulo, const QString& valor)
{
    if (Saida == QLatin1String("email")) {
        LinhaCorpo(rotulo + u"  "_s + valor);
        return;
    }
    // Label and value go into the memos of the same column, so they stay on
    // the same line.
    (coluna == 1 ? layout_->RLM_Tit1 : layout_->RLM_Tit2)->add(rotulo);
    (coluna == 1 ? layout_->RLM_Nom1 : layout_->RLM_Nom2)->add(valor);
}

void TelaAviso::LinhasCampos()
{
    // The destination is read again at output time, but only when one of its two boxes will be
    // printed.
    if (Marcado(CB_DesPor) || Marcado(CB_DesTerm))
        LeDestino();
    for (const Campo& c : Campos) {
        // The column test also protects the boxes with coluna 0, whose valor may be empty and
        // would throw if called.
        if (c.coluna > 0 && Marcado(c.box))
            LinhaCampo(c.coluna, RotuloCampo(c.box->text()), c.valor());
        // Called for every box, ticked or not, so a notice can hang its own lines on a fixed place
        // in the order.
        LinhasProprias(c.box->objectName());
    }
}

// The index i ties together the box, the code field, the title and the layout's Partes and Titulos
// entries, so all of them must keep the order client, exporter, importer. Each ticked party is
// read from Cliente by its code.
void TelaAviso::BlocosPartes()
{
    const struct {
        QCheckBox* box;
        const char* codigo;
        QString titulo;
    } partes[] = {{CB_ClienteDet, "Sv_ClienteCod", Tr(u"Cliente"_s) + u":"_s},
                  {CB_ShipperDet, "Sv_ExportaCod", u"Shipper:"_s},
                  {CB_CneeDet, "Sv_ImportaCod", u"Consignee:"_s}};
    const bool email = Saida == QLatin1String("email");
    db::Query q(&session().connection());
    q.SQL = QStringList{u"SELECT Cl_Nome, Cl_End, Cl_FoneImpo, Cl_Cid, Cl_EmailImpo,"_s,
                        u"Cl_PaisNome, Cl_CGC, Cl_ContImpo from Cliente"_s, u"where Cl_Codigo = :pp1"_s};
    for (int i = 0; i < 3; ++i) {
        if (!Marcado(partes[i].box))
            continue;
        // The same query serves all three parties: it is closed before the next code is bound and
        // opened again for that code.
        q.close();
        q.paramByName(u"pp1"_s).setAsInteger(
            db::currentValue(session().serv().qyServ, QLatin1String(partes[i].codigo)).toInt());
        q.open();
        const struct {
            QString rotulo;
            const char* campo;
        } linhas[] = {{Tr(u"Empresa"_s), "Cl_Nome"},      {Tr(u"Endereço"_s), "Cl_End"},
                      {Tr(u"Fone"_s), "Cl_FoneImpo"},     {Tr(u"Cidade"_s), "Cl_Cid"},
                      {Tr(u"País"_s), "Cl_PaisNome"},     {session().constantes().EdLoc_CNPJ, "Cl_CGC"},
                      {Tr(u"Contato"_s), "Cl_ContImpo"},  {u"E-Mail"_s, "Cl_EmailImpo"}};
        QStringList bloco;
        for (const auto& l : linhas) {
            const QString v = q.eof() ? QString() : q.fieldByName(QLatin1String(l.campo)).asString();
            // Empty fields leave no line, so the block has no bare labels. A party without a
            // record ends up with an empty block.
            if (!v.isEmpty())
                bloco << l.rotulo + u": "_s + v;
        }
        const QString nome = q.eof() ? QString() : q.fieldByName(u"Cl_Nome"_s).asString();
        if (email) {
            if (!nome.isEmpty())
                LinhaCorpo(partes[i].titulo);
            for (const QString& l : bloco)
                LinhaCorpo(l);
            // The spacer follows each ticked party in the mail, even one whose block is empty,
            // whereas the title above needs a name.
            LinhaCorpo(u" "_s);
        } else if (report::Memo* m = layout_->Partes[i]) {
            m->lines << bloco;
            m->add(QString());
            if (report::Memo* t = layout_->Titulos[i]; t && !nome.isEmpty())
                t->lines = QStringList{partes[i].titulo};
        }
    }
    q.close();
}

// Joins two sources: the numbered slots in the single S_Adicional row, then the S_AdicionalNew
// rows by code. Lines without a value are returned too, with neither rate nor currency symbol;
// ListaTaxasAviso drops them.
std::vector<LinhaTaxa> TelaAviso::LeTaxasHouse()
{
    db::Connection& conn = session().connection();
    const int house = db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt();
    auto imposto = [&](int classe) {
        // Class 0 means no tax class, so the rate is 0 and no query is made.
        if (classe == 0)
            return 0.0;
        return conn.scalar(u"SELECT To_Imp1 from TxOutClasse where To_Codigo = :ppCod"_s, {{u"ppCod"_s, classe}})
            .toDouble();
    };
    std::vector<LinhaTaxa> linhas;
    const TF_EndNomes nomes;
    db::Query a(&conn);
    a.SQL = QStringList{u"SELECT * from S_Adicional"_s, u"where Adc_CodServ = :pp1"_s};
    a.paramByName(u"pp1"_s).setAsInteger(house);
    a.open();
    if (!a.eof()) {
        slot::paraCada([&](int n) {
            // Each slot has its own set of columns in the same row; the name is composed from the
            // prefix, the slot number and the suffix.
            auto campo = [&](const char* c) { return a.fieldByName(slot::coluna(u"Adc"_s, n, QLatin1String(c))); };
            LinhaTaxa l;
            l.nome = campo("Nome").asString();
            l.valor = campo("VlrOri").asFloat();
            l.moeda = campo("Md").asInteger();
            l.lado = campo("Pgto").asString();
            if (l.valor != 0)
                l.aliquota = nomes.CB_FixoHo[n] ? nomes.ivaPercent(n) : imposto(campo("CodClasse").asInteger());
            linhas.push_back(l);
        });
    }
    a.close();
    db::Query b(&conn);
    b.SQL = QStringList{u"SELECT * from S_AdicionalNew"_s, u"where Adn_CodServ = :pp1"_s, u"order by Adn_Codigo"_s};
    b.paramByName(u"pp1"_s).setAsInteger(house);
    for (b.open(); !b.eof(); b.next()) {
        LinhaTaxa l;
        l.nome = b.fieldByName(u"Adn_Nome"_s).asString();
        l.valor = b.fieldByName(u"Adn_Valor"_s).asFloat();
        l.moeda = b.fieldByName(u"Adn_Moeda"_s).asInteger();
        l.lado = b.fieldByName(u"Adn_PpCc"_s).asString();
        if (l.valor != 0)
            l.aliquota = imposto(b.fieldByName(u"Adn_Classe"_s).asInteger());
        linhas.push_back(l);
    }
    b.close();
    // The symbol is looked up after both reads, and only for lines that can be listed.
    for (LinhaTaxa& l : linhas)
        if (l.valor != 0)
            l.sigla = PegaSiglaMoeda(l.moeda);
    return linhas;
}

// AntesTaxas and DepoisTaxas frame the list even when no charge passes the filter, so a notice
// must cope with a frame without lines.
void TelaAviso::ListaTaxasAviso()
{
    AntesTaxas();
    const int lado = RG_PpCc->itemIndex();
    const bool email = Saida == QLatin1String("email");
    for (const LinhaTaxa& l : LeTaxasHouse()) {
        // For "ALL" the wanted side is the line's own, so the comparison below always passes and
        // only the zero test remains.
        const QString desejado = lado == 0 ? u"PREPAID"_s : lado == 1 ? u"COLLECT"_s : l.lado;
        if (l.valor == 0 || l.lado != desejado)
            continue;
        // A charge of 200.00 at a rate of 19 gives an IVA of 38.00. The value is not rounded here.
        const double iva = l.valor * l.aliquota / 100.0;
        const QString textoIva = l.aliquota == 0 ? QString() : MarcaIVA(l, iva);
        const QString valor = text::formatAmount(l.valor);
        if (email) {
            LinhaCorpo(l.nome + u":  "_s + valor + u"  "_s + l.sigla + u"  "_s + l.lado + u"  "_s + textoIva);
        } else {
            // All five memos get a line, the IVA one possibly empty, so that the next charge
            // starts level in every column.
            layout_->RLM_Nome->add(l.nome);
            layout_->RLM_Valor->add(valor);
            layout_->RLM_Moeda->add(l.sigla);
            layout_->RLM_Pgto->add(l.lado);
            layout_->RLM_IVA->add(textoIva);
        }
        // Called for each listed line, with 0 for an untaxed one, so a notice can add up totals
        // without testing the rate again.
        SomaTaxa(l, l.aliquota == 0 ? 0.0 : iva);
    }
    DepoisTaxas();
}

// Gives the name for the master's direction code, or the code itself when no name is known, so the
// line is blank only when the code is too.
QString TelaAviso::TextoDirecao() const
{
    const QString codigo = Master("Mat_TipoExpImp");
    const QString nome = NomeViagem(codigo);
    return nome.isEmpty() ? codigo : nome;
}

QString TelaAviso::CidadeData(bool maiusculas) const
{
    // Called before HojeServidor is read, so the line carries the server's date and not the
    // workstation's.
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    const QString linha = text::placeAndDate(c.ECidade, DataPorExtenso(c.HojeServidor, PegaIdioma()));
    return maiusculas ? text::capitals(linha) : linha;
}

// Writes to the labels without null tests, so the layout must already have its header, its
// direction and date labels and its signature band.
void TelaAviso::CabecalhoAviso(LayoutAviso& layout)
{
    const TF_Endereco endereco;
    // Has to run before the three Cab texts are read from the session below.
    MontaCabecalho(endereco, u"CNPJ"_s);
    const EnderecoVars& v = session().endereco;
    layout.RL_Image->setImage(endereco.ImageGeral);
    layout.RL_Razao->text = endereco.EdRazao;
    layout.L_End1->text = v.CabEndereco;
    layout.L_End2->text = v.CabFones;
    layout.L_End3->text = v.CabDocumento;
    layout.L_Titulo->text = L_Tipo->text();
    layout.L_ExpImpNac->text = TextoDirecao();
    layout.L_Data->text = CidadeData(true);
    const TF_Constantes& c = session().constantes();
    layout.RL_Ass1->text = c.EAssinatura;
    layout.RL_Ass2->text = c.EDepartamento;
    layout.RL_Ass3->text = LinhaTelefones();
}

// Saida is set before anything is built, so the shared steps go to the layout. A null result means
// the field check refused and has already told the user; the caller just stops.
std::unique_ptr<LayoutAviso> TelaAviso::ComecaImpressao()
{
    Panel1->setFocus();
    Saida = u"print"_s;
    if (!ConfereOpcoesAviso())
        return nullptr;
    return CriaLayout();
}

// The shared steps reach the layout only through layout_, which is set for the length of this
// call.
void TelaAviso::Preenche(LayoutAviso& layout)
{
    layout_ = &layout;
    // The destructor resets the pointer on every way out, including an exception in MontaAviso, so
    // no later step can write to a layout that is gone.
    const struct Solta {
        LayoutAviso*& l;
        ~Solta() { l = nullptr; }
    } solta{layout_};
    layout.LimpaMemos();
    MontaAviso(layout);
}

void TelaAviso::SB_PrintClick()
{
    const std::unique_ptr<LayoutAviso> layout = ComecaImpressao();
    if (!layout)
        return;
    // Keeps the button off until this method returns by any path, so a second click cannot start
    // another run meanwhile.
    const ui::ButtonOffWhile desligado(SB_Print);
    if (!documents::fill([&] { Preenche(*layout); }, u"Erro ao gerar PDF"_s))
        return;
    int feitas = 0;
    documents::printCopies(layout->RLReport1, this, {}, &feitas);
    // Only what came out counts: a cancelled dialog or a refused first job
    // leaves no row.
    if (feitas > 0) {
        // Must be set before the history call, which reads this field to tell a print from an
        // e-mail.
        E_GravaHist->setText(u"print"_s);
        GravaHistoricoAviso(feitas);
    }
}

// The layout is made here but filled by the function handed to savePdf. That function borrows the
// local layout by reference, so it must not be kept beyond this method.
void TelaAviso::SB_PDFClick()
{
    const std::unique_ptr<LayoutAviso> layout = ComecaImpressao();
    if (!layout)
        return;
    const ui::ButtonOffWhile desligado(SB_PDF);
    documents::PdfSave save;
    save.prefix = u"Truck_"_s;
    save.reference = NomeArquivoAviso(Servico("Sv_Referencia"));
    save.fillFailure = u"Erro ao gerar PDF"_s;
    save.writeFailure = u"Erro ao montar arquivo PDF"_s;
    save.folder = documents::pastaAvisos();
    QDir().mkpath(save.folder);
    // A PDF is one copy, written once the file is.
    save.written = [&] {
        // A PDF is recorded under the same kind as a print, with one copy.
        E_GravaHist->setText(u"print"_s);
        GravaHistoricoAviso(1);
    };
    documents::savePdf(layout->RLReport1, save, [&] { Preenche(*layout); }, this);
}

void TelaAviso::SB_EMailClick()
{
    Panel1->setFocus();
    Saida = u"email"_s;
    // Ticked fields are required only when the details go in the message body (item 0). With an
    // attachment the check is skipped, but a subject box is needed in both cases.
    if (RG_Msg->itemIndex() == 0 && !ConfereOpcoesAviso())
        return;
    if (!ConfereAssuntoAviso())
        return;
    const ui::ButtonOffWhile desligado(SB_EMail);
    MontaEmailAviso();
}

// Builds the subject, the recipients and the body, hands them to the mail screen and records the
// text as it stands there afterwards. The body lines collect in corpo_, which is emptied before
// and after.
void TelaAviso::MontaEmailAviso()
{
    QString razao;
    {
        const TF_Endereco endereco;
        razao = endereco.EdRazao;
    }
    const QString assunto = MontaAssuntoAviso();
    const bool corpo = RG_Msg->itemIndex() == 0;
    const QString para = Destinatarios();
    corpo_.clear();
    LinhaCorpo(razao);
    LinhaCorpo(QString());
    LinhaCorpo(CidadeData(false));
    if (corpo) {
        CorpoAviso();
    } else {
        LinhaCorpo(QString());
        LinhaCorpo(Tr(u"Anexo"_s) + u":  "_s + Titulo);
        LinhaCorpo(QString());
        LinhaCorpo(QString());
    }
    const TF_Constantes& c = session().constantes();
    LinhaCorpo(QString());
    LinhaCorpo(c.EAssinatura);
    LinhaCorpo(c.EDepartamento);
    LinhaCorpo(Tr(u"Tel"_s) + u": "_s + c.ETelefone);
    LinhaCorpo(u"E-Mail: "_s + c.EEmail);

    QString retorno, assuntoFinal, paraFinal, corpoFinal;
    // Each pair names a field of the mail screen and its starting text. The results are read right
    // after this call, so the callback must have run by the time it returns.
    openScreenThen(u"TF_Email"_s,
                   {{u"Ed_Assunto"_s, assunto},
                    {u"EditParam"_s, corpo ? u"Corpo"_s : u"Anexo"_s},
                    {u"Ed_TipoPara"_s, u"cliente"_s},
                    {u"M_Corpo"_s, corpo_.join(u'\n')},
                    {u"Caption"_s, windowTitle()},
                    {u"L_ParaFanta"_s, Servico("Sv_ClienteFanta")},
                    {u"MemoPara"_s, para}},
                   this, [&](QWidget& tela) {
                       retorno = textoDe(tela, "EditReturn");
                       assuntoFinal = textoDe(tela, "Ed_Assunto");
                       paraFinal = textoDe(tela, "MemoPara");
                       corpoFinal = textoDe(tela, "M_Corpo");
                   });
    corpo_.clear();
    E_GravaHist->setText(u"email"_s);
    // Any other result, including the empty text when the callback read none, writes no history
    // row.
    if (retorno == QLatin1String("sucesso"))
        GravaHistoricoAviso(0, assuntoFinal, paraFinal, corpoFinal);
}

// The kind of row follows E_GravaHist, not the arguments, so that field must be set first. For an
// e-mail `copias` is ignored; for a print the three texts are.
void TelaAviso::GravaHistoricoAviso(int copias, const QString& assunto, const QString& para, const QString& corpo)
{
    const bool email = E_GravaHist->text() == QLatin1String("email");
    QStringList linhas;
    if (email) {
        linhas << Tr(u"Assunto"_s) + u": "_s + assunto << Tr(u"Para:"_s) << para.trimmed() << u" "_s;
        linhas << HistoricoEmail(corpo);
    }
    // A print leaves this list empty, which also clears the text of an earlier e-mail, so its
    // description is saved empty.
    MemoGeral->setPlainText(linhas.join(u'\n'));
    PegaDataServidor();
    const TF_Constantes& c = session().constantes();
    const QDate saida = DataMaster("Mat_SaidaRealDt");
    db::Query& q = session().serv().qyAvHist;
    q.close();
    // The select only opens the table's columns for the insert below; no existing row is read from
    // it.
    q.SQL = QStringList{u"SELECT * from S_AvisosHist"_s, u"where Av_Codigo < 0"_s};
    q.open();
    q.insert();
    q.fieldByName(u"Av_CodHouse"_s).setAsInteger(db::currentValue(session().serv().qyServ, u"Sv_Codigo"_s).toInt());
    q.fieldByName(u"Av_TipoAviso"_s).setAsString(Titulo);
    q.fieldByName(u"Av_Data1Ori"_s).setAsString(Tr(u"Saída"_s));
    // A missing departure is stored as the database's empty date, the form SemDataVazia turns back
    // into "no date" on reading.
    q.fieldByName(u"Av_Data1"_s).setAsDate(saida.isValid() ? saida : db::emptyDate());
    q.fieldByName(u"Av_Data3Ori"_s).setAsString(Tr(u"Emissão"_s));
    q.fieldByName(u"Av_Data3"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Av_Descricao"_s).setAsString(MemoGeral->toPlainText());
    if (email) {
        q.fieldByName(u"Av_TipoEnvio"_s).setAsString(u"Email"_s);
    } else {
        q.fieldByName(u"Av_TipoEnvio"_s).setAsString(Tr(u"Impressão"_s));
        q.fieldByName(u"Av_QuantImpressa"_s).setAsInteger(copias);
    }
    q.fieldByName(u"Av_Usuario"_s).setAsString(c.ENome);
    q.fieldByName(u"Av_UsuData"_s).setAsDate(c.HojeServidor);
    q.fieldByName(u"Av_UsuHora"_s).setAsDateTime(c.AgoraServidor);
    q.post();
    q.close();
}

} // namespace aviso
