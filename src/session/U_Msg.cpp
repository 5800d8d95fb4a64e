/*
 * Holds the common message texts as labels and looks them up for the rest of the program. The
 * constructor creates one label for each message and then registers them for translation. Callers
 * go through textoMsg, which names a label by pointer to member and reads its current text from
 * the session's store, or translates the text they passed when the session has no store.
 */
#include "U_Msg.h"

#include "platform/i18n/Translator.h"
#include "session/Session.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// The label is owned by its parent, and its object name repeats the name of the member that will
// point to it.
QLabel* messageLabel(QWidget* parent, QVBoxLayout* box, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    box->addWidget(l);
    return l;
}
} // namespace

// There is no owner widget, so Qt's parent ownership does not free this form. A new message needs
// a pointer in the class and a line here, placed before registerTexts; a pointer left unassigned
// would be followed by textoMsg.
TF_Msg::TF_Msg() : ui::Form(nullptr, TitleButtons::Kept)
{
    setObjectName(QStringLiteral("F_Msg"));
    setWindowTitle(QStringLiteral("F_Msg"));
    auto* box = new QVBoxLayout(this);
    Ms_PesqBranco = messageLabel(this, box, "Ms_PesqBranco", QStringLiteral("Pesquisa em Branco."));
    Ms_DtIniInval = messageLabel(this, box, "Ms_DtIniInval", QStringLiteral("Data Inicial Inválida."));
    Ms_DtFinInval = messageLabel(this, box, "Ms_DtFinInval", QStringLiteral("Data Final Inválida."));
    Ms_DtIniMaiorFinal = messageLabel(this, box, "Ms_DtIniMaiorFinal", QStringLiteral("Data Inicial maior que Data Final."));
    Ms_NecEscolher = messageLabel(this, box, "Ms_NecEscolher", QStringLiteral("Necessário Escolher"));
    Ms_Quantidade = messageLabel(this, box, "Ms_Quantidade", QStringLiteral("Quantidade"));
    Ms_NaoTemRegistro = messageLabel(this, box, "Ms_NaoTemRegistro", QStringLiteral("Não tem Registro selecionado"));
    Ms_PrimeiroRec = messageLabel(this, box, "Ms_PrimeiroRec", QStringLiteral("Primeiro Registro."));
    Ms_UltimoRec = messageLabel(this, box, "Ms_UltimoRec", QStringLiteral("Último Registro."));
    Ms_TblModoEI = messageLabel(this, box, "Ms_TblModoEI", QStringLiteral("Tabela no Modo Editar ou Incluir."));
    Ms_TblVisualiza = messageLabel(this, box, "Ms_TblVisualiza", QStringLiteral("Tabela no modo Visualizar."));
    Ms_EditNao = messageLabel(this, box, "Ms_EditNao", QStringLiteral("Edição não foi Gravada ou Cancelada."));
    Ms_InsertNao = messageLabel(this, box, "Ms_InsertNao", QStringLiteral("Inclusão não foi Gravada ou Cancelada."));
    Ms_DesejaSair = messageLabel(this, box, "Ms_DesejaSair", QStringLiteral("Deseja sair ?"));
    Ms_RealExcluir = messageLabel(this, box, "Ms_RealExcluir", QStringLiteral("DESEJA REALMENTE EXCLUIR ?"));
    Ms_ProbAtuliza = messageLabel(this, box, "Ms_ProbAtuliza", QStringLiteral("Erro na comunicação com o Servidor."));
    Ms_Visualizar = messageLabel(this, box, "Ms_Visualizar", QStringLiteral("Visualizar"));
    Ms_Editar = messageLabel(this, box, "Ms_Editar", QStringLiteral("Editar"));
    Ms_Incluir = messageLabel(this, box, "Ms_Incluir", QStringLiteral("Incluir"));
    Ms_Alteracao = messageLabel(this, box, "Ms_Alteracao", QStringLiteral("Alteração:"));
    Ms_OnlyExterior = messageLabel(this, box, "Ms_OnlyExterior", QStringLiteral("Opção somente para o Exterior."));
    Ms_OnlyBrasil = messageLabel(this, box, "Ms_OnlyBrasil", QStringLiteral("Opção somente para o Brasil."));
    registerTexts();
}

// Reads the label at the time of the call, so a text changed since construction is the one
// returned. The label must not be null.
QString TF_Msg::caption(const QLabel* label)
{
    return label->text();
}

// For example, textoMsg(&TF_Msg::Ms_Editar, "Editar") returns the text of that label, or the
// translation of "Editar" without a store. Pass the same wording the label was built with, or the
// message will depend on whether the store exists.
QString textoMsg(QLabel* TF_Msg::*label, const char* texto)
{
    Session& s = session();
    if (s.hasMsg())
        return TF_Msg::caption(s.msg().*label);
    // The literal is decoded as UTF-8 so that accented texts such as "Não tem Registro
    // selecionado" reach the translator intact.
    return Tr(QString::fromUtf8(texto));
}
