#pragma once
// The failure and success pictures of the SEPA conversion (GIF, 80 x 80).

extern const unsigned char tevq_kesa_sepa_gif_fail[];
extern const unsigned tevq_kesa_sepa_gif_fail_size;
extern const unsigned char tevq_kesa_sepa_gif_ok[];
extern const unsigned tevq_kesa_sepa_gif_ok_size;
