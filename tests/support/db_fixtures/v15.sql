CREATE TABLE orders (id INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT, status TEXT NOT NULL, qr_code_data TEXT);
CREATE TABLE pos_sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, opened_at INTEGER NOT NULL, status TEXT NOT NULL,
  personal_access_token TEXT, nearpay_jwt TEXT, cashier_info TEXT, vat_number TEXT, cr_number TEXT);
INSERT INTO orders (uuid, status, qr_code_data) VALUES ('u-1', 'completed', 'QR-15');
PRAGMA user_version = 15;
