#pragma once
// The quotation screens built so far, registered by class name.
void registraTelasCotacao();
