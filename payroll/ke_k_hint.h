#pragma once
// The further hints that some check messages promise "durch Anklicken des
// Fehlercodes", and the form of the number a message finds wrong (tax
// number, company number, insurance number, tax id, IBAN): the description
// dialog of a message shows them under its explanations.

// The hint of a message code (rich text, record text in ISO-8859-1), null
// when the message has none.
const char *keKMsgHint(const char *code);
