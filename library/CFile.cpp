// CFile
